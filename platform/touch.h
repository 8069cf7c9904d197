#pragma once

// Everything of touches and the device keys: one include for a screen.
#include "platform/touch/KeypadDelegate.h"
#include "platform/touch/KeypadDispatcher.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDelegate.h"
#include "platform/touch/TouchDispatcher.h"
#include "platform/touch/Touchable.h"
