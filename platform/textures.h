#pragma once

// Everything of textures, sprite frames and their caches: one include for a screen.
#include "platform/textures/ImageInfo.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "platform/textures/TextureCache.h"
