#pragma once

// Everything of drawing frames into pictures: one include for a screen.
#include "platform/draw/Canvas.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/PictureCache.h"
