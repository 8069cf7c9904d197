#pragma once

#include <memory>
#include <string>

#include "Model/SerializableObj.h"
#include "Model/SerializableObjFactory.h"

// The registration plumbing every data object class shares: its registered
// name (Derived::s_objName), a fresh default object of its own class, and
// registerCreator() with its result in m_initCreator_.
template <class Derived, class Base = SerializableObj>
class RegisteredObj : public Base {
public:
    std::string getName() const override { return Derived::s_objName; }
    std::shared_ptr<SerializableObj> create() const override { return std::make_shared<Derived>(); }

    static bool registerCreator() { return SerializableObjFactory::registerObj(std::make_shared<Derived>()); }
    static inline bool m_initCreator_ = false;
};
