#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

// One finger on the screen, in GL coordinates (origin bottom-left, y up, in
// the design resolution).
class Touch : public Ref {
public:
    Touch(int id, const Point& location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getID() const { return m_id; }
    const Point& getLocation() const { return m_location; }
    const Point& getPreviousLocation() const { return m_previous; }
    const Point& getStartLocation() const { return m_start; }
    Point getDelta() const { return m_location - m_previous; }

    void moveTo(const Point& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Point m_start;
    Point m_previous;
    Point m_location;
};

}  // namespace engine
