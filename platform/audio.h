#pragma once

// Everything of music and sound effects: one include for a screen.
#include "platform/audio/Audio.h"
