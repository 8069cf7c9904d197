/*
 * Pins the byte layout that OutputStream writes and InputStream reads, and the state a target is
 * left in when a read fails. The tests write a value and compare its bytes, or build the bytes by
 * hand and read them, often into a target that already holds something, so that keeping, emptying
 * and replacing can be told apart. Counts and lengths come first as four-byte numbers, and a
 * present object starts with a non-zero byte followed by its name. A failed count empties maps and
 * lists but leaves a vector as it was.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Bytes.h"
#include "Model/Board/CBBInit.h"
#include "Model/IOException.h"

using namespace bytes;

namespace {

template <class T>
T readBack(const Bytes& data, T initial = T{}) {
    auto memory = pipeOf(data);
    InputStream in(memory);
    T value = initial;
    in >> value;
    return value;
}

// Expects the reader of T to throw IOException with the message, and returns
// what the target then holds.
template <class T>
T readFailing(const Bytes& data, const std::string& message, T initial = T{}) {
    auto memory = pipeOf(data);
    InputStream in(memory);
    T value = initial;
    // Only IOException is caught, so another exception type fails the test by escaping. When
    // nothing is thrown, the failure is recorded and the value is still returned.
    try {
        in >> value;
        ADD_FAILURE() << "no error for " << hex(data);
    } catch (const IOException& error) {
        EXPECT_EQ(message, error.what());
    }
    return value;
}

TEST(WireEncoding, ScalarsAndStringsAreLittleEndian) {
    EXPECT_EQ((Bytes{1, 0, 0, 0}), written([](OutputStream& out) { out << 1; }));
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF}), written([](OutputStream& out) { out << -1; }));
    EXPECT_EQ((Bytes{1}), written([](OutputStream& out) { out << true; }));
    // An event id takes two bytes: 153 is 0x99, then a zero high byte.
    EXPECT_EQ((Bytes{0x99, 0}), written([](OutputStream& out) { out.writeEventId(153); }));
    EXPECT_EQ((Bytes{0, 0, 0, 0}), written([](OutputStream& out) { out << std::string(); }));
    EXPECT_EQ((Bytes{2, 0, 0, 0, 'h', 'i'}), written([](OutputStream& out) { out << std::string("hi"); }));
    EXPECT_EQ(-123456789, readBack<int>(ints({-123456789})));
    EXPECT_EQ("", readBack<std::string>({0, 0, 0, 0}, "old"));
}

TEST(WireEncoding, StringKeepsThePartBeforeAZeroByteButConsumesAll) {
    // The length 5 is given because a plain literal would end at its zero byte. The 7 behind it
    // tells whether all five bytes were consumed: a reader stopping after ab would take its number
    // from the leftover bytes.
    auto memory = pipeOf(cat({text(std::string("ab\0cd", 5)), le(7)}));
    InputStream in(memory);
    std::string value;
    int after = 0;
    in >> value >> after;
    EXPECT_EQ("ab", value);
    EXPECT_EQ(7, after);
}

TEST(WireEncoding, StringLengthMustFitTheBytesLeft) {
    EXPECT_EQ("abc", readBack<std::string>(cat({le(3), {'a', 'b', 'c'}})));
    // The prefix promises four bytes and only three follow, so the read fails, yet the prefix
    // itself is gone and three remain.
    auto memory = pipeOf(cat({le(4), {'a', 'b', 'c'}}));
    InputStream in(memory);
    std::string value;
    EXPECT_THROW(in >> value, IOException);
    EXPECT_EQ(3, in.available()) << "the length bytes are consumed";
    EXPECT_THROW(readBack<std::string>(le(-1)), IOException);
}

TEST(WireEncoding, ScalarPastTheEndIsAnErrorAndLeavesTheTarget) {
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {{"empty", {}}, {"one byte", {9}}, {"three bytes", {9, 9, 9}}};
    for (const auto& c : cases) {
        // Four different bytes, none of them 9, so that even a partly filled int would show.
        int value = 0x11223344;
        auto memory = pipeOf(c.data);
        InputStream in(memory);
        EXPECT_THROW(in >> value, IOException) << c.name;
        EXPECT_EQ(0x11223344, value) << c.name;
    }
    auto memory = pipeOf({});
    InputStream in(memory);
    bool flag = true;
    EXPECT_THROW(in >> flag, IOException);
    EXPECT_TRUE(flag);
    EXPECT_THROW(in.readEventId(), IOException);
}

// The role's colour values and the general map share one wire form.
template <class Map>
void expectIntKeyedWireForm(const char* name) {
    SCOPED_TRACE(name);
    Map map{{3, 7}, {1, 5}};
    Bytes expected = ints({2, 1, 5, 3, 7});
    EXPECT_EQ(expected, written([&](OutputStream& out) { out << map; }));
    EXPECT_EQ(map, readBack<Map>(expected));
    EXPECT_EQ(map, readBack<Map>(ints({2, 3, 7, 1, 5}))) << "keys out of order";
    // A key that comes twice keeps the later value, wherever the two stand.
    EXPECT_EQ((Map{{4, 9}}), readBack<Map>(ints({2, 4, 1, 4, 9})));
    // The count is of entries, not of distinct keys: 4 to 1, 2 to 2, 4 to 9 and 4 to 8 leave two
    // keys, with 8 as the last value for 4.
    EXPECT_EQ((Map{{2, 2}, {4, 8}}), readBack<Map>(ints({4, 4, 1, 2, 2, 4, 9, 4, 8})));
    EXPECT_TRUE(readBack<Map>(ints({0}), Map{{-5, 1}}).empty()) << "an empty map read empties the target";
    auto failed = readFailing<Map>(ints({100}), "InputStream std::map error", Map{{1, 1}});
    EXPECT_TRUE(failed.empty()) << "the map reader empties first";
}

TEST(WireEncoding, IntMapIsWrittenInAscendingKeyOrder) {
    expectIntKeyedWireForm<std::map<int, int>>("std::map");
    expectIntKeyedWireForm<ColourValues>("ColourValues");
}

TEST(WireEncoding, ContainerCountErrors) {
    std::map<int, int> previousMap{{1, 1}};
    auto map = readFailing<std::map<int, int>>(ints({100}), "InputStream std::map error", previousMap);
    EXPECT_TRUE(map.empty()) << "the map reader empties first";
    readFailing<std::map<int, int>>(ints({-1}), "InputStream std::map error");

    std::list<std::shared_ptr<Role>> previousList{std::make_shared<Role>()};
    auto list = readFailing<std::list<std::shared_ptr<Role>>>(ints({-3}), "InputStream std::list error",
                                                              previousList);
    EXPECT_TRUE(list.empty());

    // Two elements, one of them null, so that the size shows whether the vector was touched before
    // the count check.
    std::vector<std::shared_ptr<Role>> previousVector{std::make_shared<Role>(), nullptr};
    auto vector =
        readFailing<std::vector<std::shared_ptr<Role>>>(ints({-1}), "std::vector error", previousVector);
    EXPECT_EQ(2u, vector.size()) << "the vector reader keeps its elements when the count fails";
    readFailing<std::vector<std::shared_ptr<Role>>>(ints({5}), "std::vector error");
}

TEST(WireEncoding, ObjectPresenceNameAndClass) {
    auto existing = std::make_shared<CBBInit>();
    existing->m_TID[0][0] = 8;

    // Presence byte 0 keeps what the target held.
    EXPECT_EQ(existing, readBack<std::shared_ptr<CBBInit>>({0}, existing));
    // Any non-zero presence byte means an object follows.
    auto board = cat({{7}, text("BBInit"), Bytes(288, 0)});
    // The body is 288 zero bytes, so a 0 where the existing board holds 8 shows that a new object
    // was read and the old one not handed back.
    auto read = readBack<std::shared_ptr<CBBInit>>(board, existing);
    ASSERT_TRUE(read);
    EXPECT_NE(existing, read);
    EXPECT_EQ(0, read->m_TID[0][0]);
    // An unregistered name empties the target; so does the class name rather
    // than the registered name.
    EXPECT_FALSE(readBack<std::shared_ptr<CBBInit>>(cat({{1}, text("CBBInit")}), existing));
    EXPECT_FALSE(readBack<std::shared_ptr<SerializableObj>>(cat({{1}, text("Nobody")}), existing));
    // A registered object of another class than the field's counts as absent.
    EXPECT_FALSE(readBack<std::shared_ptr<Role>>(board, std::make_shared<Role>()));
    // A Role is a Creature.
    EXPECT_TRUE(readBack<std::shared_ptr<Creature>>(
        written([](OutputStream& out) { out << std::make_shared<Role>(); })));
}

TEST(WireEncoding, ObjectMapKeepsEarlierObjectForRepeatedAbsentKey) {
    std::map<int, std::shared_ptr<Skill>> skills;
    auto skill = written([](OutputStream& out) { out << std::make_shared<Skill>(); });
    // Three entries for two keys: 1 with a skill, 1 again without an object, and 2 without one.
    auto data = cat({le(3), le(1), skill, le(1), {0}, le(2), {0}});
    skills = readBack<std::map<int, std::shared_ptr<Skill>>>(data);
    ASSERT_EQ(2u, skills.size());
    EXPECT_TRUE(skills[1]) << "a repeated key whose object is absent keeps the earlier one";
    EXPECT_FALSE(skills[2]) << "a new key whose object is absent stays empty";
}

TEST(WireEncoding, ObjectListAppendsAbsentElements) {
    auto role = written([](OutputStream& out) { out << std::make_shared<Role>(); });
    // The absent element still takes its place, so the count of 2 gives two elements with null in
    // front.
    auto list = readBack<std::list<std::shared_ptr<Role>>>(cat({le(2), {0}, role}));
    ASSERT_EQ(2u, list.size());
    EXPECT_FALSE(list.front());
    EXPECT_TRUE(list.back());
}

TEST(WireEncoding, StreamCopyMovesEverythingInChunks) {
    Bytes data(5000);
    // The factor 7 is odd, so the low byte runs through all 256 values before repeating and
    // neighbouring bytes differ, which makes a misplaced one show; i = 37 gives 259, stored as 3.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    auto source = pipeOf(data);
    auto target = MemoryFactory::createMemory();
    InputStream in(source);
    OutputStream out(target);
    out << in;
    EXPECT_EQ(0, source->available());
    EXPECT_EQ(data, drain(target));
}

}  // namespace
