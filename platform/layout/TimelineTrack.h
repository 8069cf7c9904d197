#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/nodes/Node.h"
#include "platform/textures/SpriteFrame.h"

namespace engine {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Frame };

// The keyframes of one property of one node within a timeline. Keys are in
// time order. Before the first key the track leaves the node alone; after
// the last it holds the last value. Between two keys, position, scale,
// rotation and opacity move linearly unless the earlier key is "instant"
// (it then holds until the next key); visible and frame always hold.
class TimelineTrack {
public:
    TimelineTrack(Node* node, TimelineProperty property);

    // "position", "scale", "rotation", "opacity", "visible", "frame".
    static bool propertyNamed(const std::string& name, TimelineProperty& property);

    // Adds a key at `time`, later than the last one; false with a reason
    // when the value does not fit the property or the time goes back.
    bool addKey(double time, const std::string& value, bool instant, std::string& error);
    void apply(double time) const;

    TimelineProperty getProperty() const { return m_property; }
    size_t getKeyCount() const { return m_keys.size(); }

private:
    struct Key {
        double time = 0;
        bool instant = false;
        Point point;
        float number = 0;
        bool flag = false;
        RefPtr<SpriteFrame> frame;
    };

    bool readValue(const std::string& text, Key& key) const;
    bool holds() const;
    void set(Node* node, const Key& from, const Key& to, float share) const;

    WeakRef<Node> m_node;
    TimelineProperty m_property;
    std::vector<Key> m_keys;
};

}  // namespace engine
