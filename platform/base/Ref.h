#pragma once

#include <memory>
#include <utility>

namespace engine {

// Intrusive reference count shared by every engine object. An object starts
// with one reference owned by its creator; autorelease() hands that
// reference to the release pool, which gives it up at the end of the frame.
class Ref {
public:
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

    // The slot a weak handle watches: it holds this object until the object
    // is deleted, then null.
    const std::shared_ptr<Ref*>& weakSlot();

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
    std::shared_ptr<Ref*> m_weakSlot;
};

namespace detail {
// Node types keep their constructors protected, so that a node is only ever
// made through create() (and so initialised); create() reaches them
// through this subclass.
template <class T>
class Created final : public T {
public:
    Created() = default;
};
}  // namespace detail

// new T, then T::init(args...); an autoreleased object, or null (and the
// object deleted) when init fails. Every X::create() goes through here.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new detail::Created<T>();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The same with any initialiser: createWith<Sprite>([&](Sprite* s) { return
// s->initWithFile(name); }).
template <class T, class Init>
T* createWith(Init&& init) {
    T* object = new detail::Created<T>();
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
