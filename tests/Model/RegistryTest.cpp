/*
 * Tests the two registries that make objects from prototypes: EventFactory by numeric event id,
 * SerializableObjFactory by name. Each look-up must give a new object of the right kind, or null
 * for an unknown key. Both factories are single instances shared by the tests here, so a test that
 * registers or clears something calls reset before it ends, which brings back the built-in
 * prototypes for the tests after it.
 */
#include <gtest/gtest.h>

#include <set>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Model/Board/CBBInit.h"
#include "Model/EventFactory.h"
#include "Model/Events/Events.h"
#include "Model/SerializableObjFactory.h"

namespace {

// Every event id of the catalogue and every registered object name.
const std::set<int> kEventIds = {133, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
                                 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 161, 162, 163, 164,
                                 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178,
                                 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192};
const char* const kObjectNames[] = {"Battle", "BBInit", "CardData",  "Creature", "Equipment",
                                    "Item",   "Role",   "SceneData", "Skill",    "Team"};

TEST(Registries, EveryEventIdMakesAFreshEventOfItsOwnId) {
    ASSERT_EQ(56u, kEventIds.size());
    // Walks the whole range of unsigned short, so an id registered by mistake outside the list is
    // found too.
    for (int id = 0; id < 65536; ++id) {
        auto event = EventFactory::createEvent(static_cast<unsigned short>(id));
        if (kEventIds.count(id) == 0) {
            EXPECT_FALSE(event) << "id " << id << " has no class";
            continue;
        }
        ASSERT_TRUE(event) << "id " << id;
        EXPECT_EQ(id, event->getEventId());
        EXPECT_EQ(-1, event->pid);
        // The first event is still held here, so the second cannot get its address by chance.
        EXPECT_NE(event, EventFactory::createEvent(static_cast<unsigned short>(id)))
            << "a new event each time";
    }
}

TEST(Registries, EveryObjectNameIsRegistered) {
    for (const char* name : kObjectNames) {
        auto object = SerializableObjFactory::createObj(name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(name, object->getName());
    }
    // Look-up goes by the registered string, not the C++ class name: "BBInit" is found above,
    // "CBBInit" is not.
    EXPECT_FALSE(SerializableObjFactory::createObj("CBBInit"));
    EXPECT_FALSE(SerializableObjFactory::createObj("RandomCardData"));
    EXPECT_FALSE(SerializableObjFactory::createObj(""));
}

TEST(Registries, BattleBeginStartsWithAnEmptyBoardAndNoBattle) {
    auto begin = std::dynamic_pointer_cast<NTF_BattleBegin>(EventFactory::createEvent(139));
    ASSERT_TRUE(begin);
    EXPECT_FALSE(begin->battle);
    ASSERT_TRUE(begin->board);
    EXPECT_EQ(CBBInit(), *begin->board);
    // Two events must not share one board, or changing one would change the other.
    EXPECT_NE(begin->board, NTF_BattleBegin::create()->board);
}

class ReplacingPrototype : public REQ_StartBattle {
public:
    // The event id is inherited, so registering this class takes the place of REQ_StartBattle
    // under 138; stageId 42 tells which prototype answered.
    std::shared_ptr<GameEvent> newEvent() const override {
        auto event = std::make_shared<ReplacingPrototype>();
        event->stageId = 42;
        return event;
    }
};

TEST(Registries, RegisteringAgainReplacesAndEmptyIsRefused) {
    EXPECT_FALSE(EventFactory::registerEvent(nullptr));
    EXPECT_FALSE(SerializableObjFactory::registerObj(nullptr));
    EXPECT_TRUE(EventFactory::registerEvent(std::make_shared<ReplacingPrototype>()));
    auto event = std::dynamic_pointer_cast<REQ_StartBattle>(EventFactory::createEvent(138));
    ASSERT_TRUE(event);
    EXPECT_EQ(42, event->stageId);
    // After reset the built-in prototype answers again, with stageId 0 instead of 42.
    EventFactory::getInstance().reset();
    EXPECT_EQ(0, std::dynamic_pointer_cast<REQ_StartBattle>(EventFactory::createEvent(138))->stageId);
}

// A prototype under any name, whose objects tell which prototype made them.
class NamedPrototype : public SerializableObj {
public:
    NamedPrototype(std::string name, int mark) : m_name(std::move(name)), m_mark(mark) {}
    std::string getName() const override { return m_name; }
    std::shared_ptr<SerializableObj> create() const override {
        return std::make_shared<NamedPrototype>(m_name, m_mark);
    }
    void writeTo(OutputStream&) const override {}
    void readFrom(InputStream&) override {}
    int mark() const { return m_mark; }

private:
    std::string m_name;
    int m_mark;
};

// Gives 0 both for an unknown name and for an object that is no NamedPrototype, so the marks used
// in the tests start at 1.
int markOf(const std::string& name) {
    auto made = std::dynamic_pointer_cast<NamedPrototype>(SerializableObjFactory::createObj(name));
    return made ? made->mark() : 0;
}

TEST(Registries, NamesRegisteredAfterALookUpAreFound) {
    // Each look-up below comes after the registry was already used by name.
    ASSERT_TRUE(SerializableObjFactory::createObj("Role"));
    // A failed look-up comes first on purpose: the miss must not be remembered once the name is
    // registered.
    EXPECT_EQ(0, markOf("Newcomer"));
    ASSERT_TRUE(SerializableObjFactory::registerObj(std::make_shared<NamedPrototype>("Newcomer", 1)));
    EXPECT_EQ(1, markOf("Newcomer"));
    ASSERT_TRUE(SerializableObjFactory::registerObj(std::make_shared<NamedPrototype>("Newcomer", 2)));
    EXPECT_EQ(2, markOf("Newcomer")) << "a replaced prototype is not found again";
    ASSERT_TRUE(SerializableObjFactory::registerObj(std::make_shared<NamedPrototype>("Role", 3)));
    EXPECT_EQ(3, markOf("Role"));
    // Reset has to do two things: drop the added name and put the real Role back in place of mark
    // 3.
    SerializableObjFactory::getInstance().reset();
    EXPECT_EQ(0, markOf("Newcomer"));
    EXPECT_TRUE(std::dynamic_pointer_cast<Role>(SerializableObjFactory::createObj("Role")));
}

TEST(Registries, ClearedAtExitStayEmpty) {
    EventFactory::getInstance().clear();
    SerializableObjFactory::getInstance().clear();
    // A look-up in a cleared registry must not fill it again; that takes the explicit reset below.
    EXPECT_FALSE(EventFactory::createEvent(138));
    EXPECT_FALSE(SerializableObjFactory::createObj("Role"));
    EventFactory::getInstance().reset();
    SerializableObjFactory::getInstance().reset();
    EXPECT_TRUE(EventFactory::createEvent(138));
    EXPECT_TRUE(SerializableObjFactory::createObj("Role"));
}

TEST(Registries, RegistrationResultsAreKept) {
    // Both registries are used once before the flags are read, so the flags are checked after
    // registration has run.
    EventFactory::createEvent(138);
    SerializableObjFactory::createObj("Role");
    EXPECT_TRUE(REQ_StartBattle::m_initCreator_);
    EXPECT_TRUE(EV_FriendBackupSommon::m_initCreator_);
    EXPECT_TRUE(CBBInit::m_initCreator_);
    EXPECT_TRUE(Battle::m_initCreator_);
}

}  // namespace
