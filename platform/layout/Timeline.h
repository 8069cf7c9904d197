#pragma once

#include <string>
#include <vector>

#include "platform/layout/TimelineTrack.h"

namespace engine {

// A named sequence of a layout: a duration in seconds and the keyframe
// tracks of the layout's nodes.
class Timeline {
public:
    Timeline(const std::string& name, float duration) : m_name(name), m_duration(duration) {}

    const std::string& getName() const { return m_name; }
    float getDuration() const { return m_duration; }
    void addTrack(const TimelineTrack& track) { m_tracks.push_back(track); }
    const std::vector<TimelineTrack>& getTracks() const { return m_tracks; }
    // Sets every track's node to its value at `time` seconds.
    void apply(double time) const;

private:
    std::string m_name;
    float m_duration;
    std::vector<TimelineTrack> m_tracks;
};

}  // namespace engine
