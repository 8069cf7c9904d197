#pragma once

// Everything of reference counting, geometry, log, clock and randomness: one include for a screen.
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"
#include "platform/base/SharedRef.h"
#include "platform/base/WeakRef.h"
#include "platform/base/WeakSelector.h"
