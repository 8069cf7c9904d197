#pragma once

#include <map>

// Colour bit -> weight; steers the best-move search towards colours whose
// mana is still needed.
using ColorAdvice = std::map<int, int>;
