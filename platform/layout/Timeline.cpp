/*
 * Applies each track in the order added, so later tracks win.
 */
#include "platform/layout/Timeline.h"

namespace engine {

void Timeline::apply(double time) const {
    for (const TimelineTrack& track : m_tracks) track.apply(time);
}

}  // namespace engine
