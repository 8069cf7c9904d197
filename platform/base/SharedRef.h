#pragma once

#include <memory>

namespace engine {

// The one way to hand an engine object to std::shared_ptr owners (the game
// shares its objects that way, and some of them must also be engine
// objects, such as the targets of HTTP call-backs and timers). The pointer
// holds a reference of its own, taken here, and gives it back with
// release() when the last copy goes; whoever else retains the object (a
// request waiting for its answer) keeps it alive until it lets go.
//
//   m_logic = engine::shareRef(ClientLogic::create());
//
// Never put an engine object into a std::shared_ptr by itself: the default
// deleter deletes it under the feet of those that still retain it.
template <class T>
std::shared_ptr<T> shareRef(T* object) {
    if (!object) return nullptr;
    object->retain();
    return std::shared_ptr<T>(object, [](T* held) { held->release(); });
}

}  // namespace engine
