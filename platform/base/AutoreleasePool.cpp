/*
 * Collects raw pointers and releases them in one batch, once for every time an object was added.
 */
#include "platform/base/AutoreleasePool.h"

#include <algorithm>

#include "platform/base/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool s_instance;
    return &s_instance;
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> objects;
    // Emptying the member first keeps the loop valid when a release adds objects to the pool.
    objects.swap(m_objects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
