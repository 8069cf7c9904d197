#pragma once

#include "Model/ColourValues.h"

// Colour bit -> weight; steers the best-move search towards colours whose
// mana is still needed. Made for every computer move, so kept in place.
using ColorAdvice = ColourValues;
