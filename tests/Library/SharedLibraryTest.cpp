// The game's shared library as the Java activity loads it: every event class
// and every data object class must be in it and registered.
#include <gtest/gtest.h>

#include "Model/EventFactory.h"
#include "Model/GameEvent.h"
#include "Model/SerializableObj.h"
#include "Model/SerializableObjFactory.h"

namespace {

TEST(SharedLibrary, HoldsTheWholeEventCatalogue) {
    int registered = 0;
    for (int id = 0; id < 65536; ++id) {
        auto event = EventFactory::createEvent(static_cast<unsigned short>(id));
        if (!event) continue;
        ++registered;
        EXPECT_EQ(id, event->getEventId());
    }
    EXPECT_EQ(56, registered);
}

TEST(SharedLibrary, HoldsEveryDataObjectClass) {
    for (const char* name : {"Battle", "BBInit", "CardData", "Creature", "Equipment", "Item", "Role",
                             "SceneData", "Skill", "Team"}) {
        auto object = SerializableObjFactory::createObj(name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(name, object->getName());
    }
    EXPECT_EQ(10u, SerializableObjFactory::getInstance().map().size());
}

}  // namespace
