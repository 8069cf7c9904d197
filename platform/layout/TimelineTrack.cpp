/*
 * Holds the keyframes of one property of one node and works out the value at a given time. addKey
 * parses each value into the Key field that suits the property and keeps the keys in time order;
 * apply relies on that order to find the keys around the time, and set blends them and writes to
 * the node.
 */
#include "platform/layout/TimelineTrack.h"

#include <cstdint>

#include "platform/layout/LayoutValue.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"

namespace engine {
namespace {

float mix(float from, float to, float share) {
    return from + (to - from) * share;
}

}  // namespace

TimelineTrack::TimelineTrack(Node* node, TimelineProperty property) : m_node(node), m_property(property) {}

bool TimelineTrack::propertyNamed(const std::string& name, TimelineProperty& property) {
    static const char* const names[] = {"position", "scale", "rotation", "opacity", "visible", "frame"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        if (name == names[i]) {
            property = static_cast<TimelineProperty>(i);
            return true;
        }
    }
    return false;
}

bool TimelineTrack::addKey(double time, const std::string& value, bool instant, std::string& error) {
    // Equal times are allowed: with two keys at the same time, apply uses the later one from that
    // moment on.
    if (!m_keys.empty() && time < m_keys.back().time) {
        error = "keys must be in time order";
        return false;
    }
    Key key;
    key.time = time;
    key.instant = instant;
    // The key is filled as a local, so a bad value leaves the track as it was.
    if (!readValue(value, key)) {
        error = "bad key value \"" + value + "\"";
        return false;
    }
    m_keys.push_back(key);
    return true;
}

bool TimelineTrack::readValue(const std::string& text, Key& key) const {
    switch (m_property) {
        case TimelineProperty::Position:
            return LayoutValue::read(text, key.point);
        case TimelineProperty::Scale:
            return LayoutValue::readScale(text, key.point);
        case TimelineProperty::Rotation:
            return LayoutValue::read(text, key.number);
        case TimelineProperty::Visible:
            return LayoutValue::read(text, key.flag);
        case TimelineProperty::Opacity: {
            int opacity = 0;
            if (!LayoutValue::readByte(text, opacity)) return false;
            key.number = static_cast<float>(opacity);
            return true;
        }
        case TimelineProperty::Frame:
            // A picture that is not found gives a null frame, and the key is still accepted.
            key.frame = SpriteLoader::frameNamed(text);
            return true;
    }
    return false;
}

// Flags and pictures have no values in between, so these tracks keep each key's value until the
// next key.
bool TimelineTrack::holds() const {
    return m_property == TimelineProperty::Visible || m_property == TimelineProperty::Frame;
}

void TimelineTrack::apply(double time) const {
    Node* node = m_node.get();
    // Before its first key a track leaves the node alone, so the value set by the layout stays.
    if (!node || m_keys.empty() || time < m_keys.front().time) return;
    size_t index = 0;
    while (index + 1 < m_keys.size() && m_keys[index + 1].time <= time) ++index;
    // from is the last key at or before the time: with keys at 0, 1 and 3, time 2 picks the key at
    // 1.
    const Key& from = m_keys[index];
    if (index + 1 == m_keys.size() || from.instant || holds()) {
        set(node, from, from, 0);
        return;
    }
    // The search stopped because this key lies after the time, so the divisor below is above zero.
    // Time 2 between keys at 1 and 3 gives a share of 0.5.
    const Key& to = m_keys[index + 1];
    set(node, from, to, static_cast<float>((time - from.time) / (to.time - from.time)));
}

void TimelineTrack::set(Node* node, const Key& from, const Key& to, float share) const {
    switch (m_property) {
        case TimelineProperty::Position:
            node->setPosition(
                Point(mix(from.point.x, to.point.x, share), mix(from.point.y, to.point.y, share)));
            break;
        case TimelineProperty::Scale:
            node->setScaleX(mix(from.point.x, to.point.x, share));
            node->setScaleY(mix(from.point.y, to.point.y, share));
            break;
        case TimelineProperty::Rotation:
            node->setRotation(mix(from.number, to.number, share));
            break;
        case TimelineProperty::Opacity:
            // Adding 0.5 rounds to nearest: halfway from 0 to 255 is 127.5, which becomes 128.
            node->setOpacity(static_cast<std::uint8_t>(mix(from.number, to.number, share) + 0.5f));
            break;
        case TimelineProperty::Visible:
            node->setVisible(from.flag);
            break;
        case TimelineProperty::Frame:
            // A null frame keeps the current picture. The cast is unchecked, so a frame track must
            // belong to a Sprite.
            if (from.frame) static_cast<Sprite*>(node)->setDisplayFrame(from.frame.get());
            break;
    }
}

}  // namespace engine
