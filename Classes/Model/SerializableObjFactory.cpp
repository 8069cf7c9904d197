/*
 * Makes data objects from their registered names through one shared registry. The registry runs
 * the catalogue function at its first use, not in its constructor, so registerObj() can call
 * getInstance() again from within it.
 */
#include "Model/SerializableObjFactory.h"

#include "Model/ObjectCatalogue.h"
#include "Model/SerializableObj.h"

SerializableObjFactory::Registry& SerializableObjFactory::getInstance() {
    static Registry s_registry(&registerObjectCatalogue);
    return s_registry;
}

bool SerializableObjFactory::registerObj(const std::shared_ptr<SerializableObj>& prototype) {
    return prototype && getInstance().add(prototype->getName(), prototype);
}

std::shared_ptr<SerializableObj> SerializableObjFactory::createObj(const std::string& name) {
    auto* prototype = getInstance().lookup(name);
    return prototype ? prototype->create() : nullptr;
}
