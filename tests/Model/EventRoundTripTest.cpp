// Every class of the catalogue copied through a memory pipe: travelling
// fields arrive as sent, fields that live only in memory arrive empty.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Bytes.h"
#include "Model/Events/Events.h"
#include "Model/SceneData.h"

using namespace bytes;

namespace {

// Seed 1 gives 1007 and seed 2 gives 2007: the value is never zero for the seeds used here and
// differs per member, so a dropped field or two swapped ones cannot pass.
void fill(int& value, int seed) {
    value = seed * 1000 + 7;
}
void fill(std::string& value, int seed) {
    value = "text " + std::to_string(seed);
}
// The second key does not fit in one byte, so a key narrowed on the way would come back different.
void fill(IntMap& value, int seed) {
    value = {{1, seed}, {0x100, seed + 1}};
}
// The null between two roles checks that an empty entry keeps its place and the list its length.
void fill(RoleList& value, int) {
    value = {std::make_shared<Role>(), nullptr, std::make_shared<Role>()};
}
void fill(SkillMap& value, int seed) {
    value = {{1, std::make_shared<Skill>()}, {seed, std::make_shared<Skill>()}};
}
void fill(EventPtr& value, int) {
    value = REQ_StartBattle::create();
}
void fill(CellList& value, int seed) {
    value = {CCXYZTO{1, 2, 0, 8, seed}};
}
void fill(CellPtr& value, int seed) {
    value = std::make_shared<CCXYZTO>(CCXYZTO{3, 4, 0, 9, seed});
}
void fill(std::shared_ptr<CBBInit>& value, int seed) {
    value = std::make_shared<CBBInit>();
    value->m_TID[5][5] = seed;
}
// Takes the pointer types without an overload of their own. For EventPtr, CellPtr and the CBBInit
// pointer the plain functions above win overload resolution over this template.
template <class T>
void fill(std::shared_ptr<T>& value, int) {
    value = std::make_shared<T>();
}

// Both coordinates stay within 0 to 5 and always differ, so swapping them shows: seed 8 gives {2,
// 3}.
void fill(CCXY& value, int seed) {
    value = {seed % 6, 5 - seed % 6};
}
void fill(CCWaves& value, int) {
    CCAnalysis swap;
    swap.type = AT_SWAP;
    value = {{swap}};
}

// True when writing a const T to an OutputStream compiles. If it does not, the specialisation
// below drops out by substitution failure and this false remains.
template <class T, class = void>
constexpr bool kEncodable = false;
template <class T>
constexpr bool
    kEncodable<T, std::void_t<decltype(std::declval<OutputStream&>() << std::declval<const T&>())>> = true;
template <class T, class = void>
constexpr bool kComparable = false;
template <class T>
constexpr bool kComparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>> =
    true;

// Serialises a value on its own, so that two values can be compared by their bytes even when the
// type has no equality operator.
template <class T>
Bytes encoded(const T& value) {
    return written([&](OutputStream& out) { out << value; });
}

struct Checker {
    std::string eventName;
    std::set<std::string> travelling;
    bool custom;

    // Compares encodings rather than the values: a copied pointer refers to another object, yet
    // counts as equal when its contents encode alike. Hex makes a mismatch readable.
    template <class T>
    void travels(const char* field, const T& sent, const T& arrived) const {
        EXPECT_EQ(hex(encoded(sent)), hex(encoded(arrived))) << eventName << "::" << field;
    }
    // A member that can be encoded and is named in travelling must arrive as sent; otherwise it
    // must equal T{}, which is null for a pointer. A type with neither operator is not checked.
    // The constexpr branches keep the missing operators from being instantiated.
    template <class T>
    void member(const char* field, const T& sent, const T& arrived) const {
        if (custom) return;  // board payloads have their own tests
        if constexpr (kEncodable<T>) {
            if (travelling.count(field)) return travels(field, sent, arrived);
        }
        if constexpr (kComparable<T>) {
            EXPECT_TRUE(arrived == T{}) << eventName << "::" << field << " must not travel";
        }
    }
};

// Pass 1: a filler per class giving every member a distinct value.
#define FIELD(type, name) fill(e.name, ++seed);
#define NEW_FIELD(type, name) fill(e.name, ++seed);
#define MEMBER(type, name) fill(e.name, ++seed);
#define WIRE(name)
// Seeds start at 1 because of the pre-increment. The void casts quiet unused warnings for classes
// without members.
#define EVENT(Class, id, header, members, wire) \
    void fill##Class(Class& e) {                \
        int seed = 0;                           \
        (void)e;                                \
        (void)seed;                             \
        members                                 \
    }
#include "Model/Events/EventCatalogue.def"
#undef EVENT
#undef MEMBER
#undef NEW_FIELD
#undef FIELD

// Pass 2: a checker per class. FIELD travels; MEMBER travels only when WIRE
// names it.
#define FIELD(type, name) check.travels(#name, sent.name, arrived.name);
#define NEW_FIELD(type, name) check.travels(#name, sent.name, arrived.name);
#define MEMBER(type, name) check.member(#name, sent.name, arrived.name);
#define EVENT(Class, id, header, members, wire)                                        \
    void check##Class(const Checker& check, const Class& sent, const Class& arrived) { \
        (void)check;                                                                   \
        (void)sent;                                                                    \
        (void)arrived;                                                                 \
        members                                                                        \
    }
#include "Model/Events/EventCatalogue.def"
#undef EVENT
#undef MEMBER
#undef NEW_FIELD
#undef FIELD
#undef WIRE

// The cast yields null if the factory rebuilt another class; the ASSERT then leaves just this
// function, so the remaining classes still run. The EXPECT_NE compares pointers, proving that a
// second object was made.
template <class E>
void roundTrip(const char* name, const char* header, const std::set<std::string>& travelling,
               void (*fillAll)(E&), void (*checkAll)(const Checker&, const E&, const E&)) {
    auto sent = E::create();
    sent->pid = 12;
    fillAll(*sent);
    auto arrived = std::dynamic_pointer_cast<E>(MemoryFactory::copyEvent(sent));
    ASSERT_TRUE(arrived) << name;
    EXPECT_NE(sent, arrived) << name;
    EXPECT_EQ(12, arrived->pid) << name;
    checkAll(Checker{name, travelling, std::string(header) == "CUSTOM"}, *sent, *arrived);
}

// Here WIRE turns a name into a string and a comma, so the wire argument becomes the set of member
// names that travel.
TEST(EventRoundTrip, EveryClassArrivesWithExactlyItsTravellingFields) {
    int classes = 0;
#define WIRE(name) #name,
#define EVENT(Class, id, header, members, wire) \
    ++classes;                                  \
    roundTrip<Class>(#Class, #header, {wire ""}, &fill##Class, &check##Class);
#include "Model/Events/EventCatalogue.def"
#undef EVENT
#undef WIRE
    // Adding a class to the catalogue or removing one means changing this number.
    EXPECT_EQ(56, classes);
}

}  // namespace
