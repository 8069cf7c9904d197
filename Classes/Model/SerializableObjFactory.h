#pragma once

#include <memory>
#include <string>

#include "Model/PrototypeRegistry.h"

class SerializableObj;

// Registry of data-object prototypes by registered name.
class SerializableObjFactory {
public:
    using Registry = PrototypeRegistry<std::string, SerializableObj>;

    static Registry& getInstance();
    static bool registerObj(const std::shared_ptr<SerializableObj>& prototype);
    // A new default object of that name; none for an unregistered name.
    static std::shared_ptr<SerializableObj> createObj(const std::string& name);
};
