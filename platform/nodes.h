#pragma once

// Everything of the scene graph's node kinds: one include for a screen.
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
