#pragma once

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

// Values keyed by colour (mana held, its caps, a mana notice): a handful of
// entries kept sorted in place, so making, copying and filling one touches
// no heap while it holds the colours a role has. Iterates in ascending key
// order, as the wire writes maps.
using ColourValues = boost::container::small_flat_map<int, int, 8>;
