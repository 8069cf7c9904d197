#pragma once

// The whole engine layer.
#include "platform/actions.h"
#include "platform/audio.h"
#include "platform/base.h"
#include "platform/controls.h"
#include "platform/director.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/java.h"
#include "platform/layout.h"
#include "platform/menus.h"
#include "platform/net.h"
#include "platform/nodes.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/textures.h"
#include "platform/touch.h"
