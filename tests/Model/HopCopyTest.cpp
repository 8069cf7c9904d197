// A transport hop copies an event of plain values without its bytes; these
// are the cases where that copy could part from what the reader makes of the
// bytes.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "Bytes.h"
#include "Model/EventFactory.h"
#include "Model/Events/Events.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"

using namespace bytes;

namespace {

TEST(HopCopy, TextsArriveAsTheReaderCutsThem) {
    struct Case {
        const char* name;
        std::string value;
    };
    // The length is passed because a string built from the bare literal would end at the zero and
    // hold just "ab".
    const std::string zeroInside("ab\0cd", 5);
    const std::string longText(70000, 'x');
    // The zero sits behind 70000 ordinary characters, so the copy must look for it through the
    // whole text and drop the last two characters.
    const std::string longWithZero = std::string(70000, 'y') + std::string("\0z", 2);
    for (const Case& c :
         {Case{"empty", ""}, Case{"short", "1520"}, Case{"zero inside", zeroInside},
          Case{"zero first", std::string("\0ab", 3)}, Case{"longer than a copied text", longText},
          Case{"long with a zero near its end", longWithZero}}) {
        auto sent = EV_PropertyChange::create();
        sent->pid = 3;
        sent->objId = 41;
        sent->name = "hp";
        sent->value = c.value;
        auto hopped = std::dynamic_pointer_cast<EV_PropertyChange>(MemoryFactory::copyEvent(sent));
        auto decoded = std::dynamic_pointer_cast<EV_PropertyChange>(decode(frameOf(sent)));
        ASSERT_TRUE(hopped) << c.name;
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(hopped->value, decoded->value) << c.name;
        // c_str ends at the first zero, which gives the expected cut: "ab\0cd" arrives as "ab",
        // and a text that starts with a zero arrives empty. Comparing with the decoded value alone
        // would miss a mistake made on both paths.
        EXPECT_EQ(hopped->value, std::string(c.value.c_str())) << c.name;
        EXPECT_EQ(hopped->objId, 41) << c.name;
        EXPECT_EQ(hopped->pid, 3) << c.name;
        EXPECT_NE(hopped, sent) << c.name;
    }
}

TEST(HopCopy, ColourValuesArriveInKeyOrder) {
    auto sent = EV_ManaChange::create();
    sent->roleId = 9;
    // The keys are out of order and include a negative one; on the wire they run -2, 1, 4, 5. The
    // entry with value 0 must arrive too, not be taken for a missing colour.
    sent->mana = {{5, 30}, {1, 12}, {-2, 7}, {4, 0}};
    auto hopped = std::dynamic_pointer_cast<EV_ManaChange>(MemoryFactory::copyEvent(sent));
    ASSERT_TRUE(hopped);
    EXPECT_EQ(hex(frameOf(hopped)), hex(frameOf(sent)));
    EXPECT_TRUE(hopped->mana == sent->mana);
}

// A class derived from a catalogue class, with its own wire: an event of it
// must not be copied as its base.
class LoudAttack : public EV_Attack {
public:
    // An event made from a LoudAttack prototype has to be a LoudAttack, or its volume would not be
    // read. No id is set here, so the class shares the id of EV_Attack, and registering it changes
    // how plain attacks are read too.
    std::shared_ptr<GameEvent> newEvent() const override { return std::make_shared<LoudAttack>(); }
    void writeTo(OutputStream& out) const override {
        EV_Attack::writeTo(out);
        out << volume;
    }
    void readFrom(InputStream& in) override {
        EV_Attack::readFrom(in);
        in >> volume;
    }
    int volume = 0;
};

TEST(HopCopy, DerivedClassesGoThroughTheirBytes) {
    struct Case {
        const char* name;
        bool derivedSent;
        bool derivedRegistered;
    };
    for (const Case& c :
         {Case{"derived event, base prototype", true, false}, Case{"derived event and prototype", true, true},
          Case{"base event, derived prototype", false, true}}) {
        // This has to come before the copy and the decode, since both make the arriving event from
        // the registered prototype.
        if (c.derivedRegistered) EventFactory::registerEvent(std::make_shared<LoudAttack>());
        std::shared_ptr<EV_Attack> sent =
            c.derivedSent ? std::make_shared<LoudAttack>() : EV_Attack::create();
        sent->pid = 2;
        sent->damage = 480;
        if (c.derivedSent) static_cast<LoudAttack&>(*sent).volume = 11;
        if (!c.derivedSent) {
            // The derived reader runs past the base writer's bytes, on the
            // hop as on the wire.
            EXPECT_THROW(decode(frameOf(sent)), IOException) << c.name;
            EXPECT_THROW(MemoryFactory::copyEvent(sent), IOException) << c.name;
            // The continue below skips the reset at the end of the loop, so the derived prototype
            // is taken out here.
            EventFactory::getInstance().reset();
            continue;
        }
        // A base reader leaves the derived writer's extra bytes unread.
        auto hopped = MemoryFactory::copyEvent(sent);
        auto decoded = decode(frameOf(sent));
        ASSERT_TRUE(hopped) << c.name;
        ASSERT_TRUE(decoded) << c.name;
        // typeid on the dereferenced pointers compares the classes of the objects themselves. With
        // a base prototype a sent LoudAttack arrives as an EV_Attack, and its volume is gone.
        EXPECT_EQ(typeid(*hopped), typeid(*decoded)) << c.name;
        EXPECT_EQ(hex(frameOf(hopped)), hex(frameOf(decoded))) << c.name;
        if (c.derivedRegistered) {
            EXPECT_EQ(static_cast<LoudAttack&>(*hopped).volume, 11) << c.name;
        }
        EventFactory::getInstance().reset();
    }
}

TEST(HopCopy, AnIdWithoutAPrototypeArrivesAsNothing) {
    auto sent = EV_Attack::create();
    EventFactory::getInstance().clear();
    EXPECT_FALSE(MemoryFactory::copyEvent(sent));
    // The factory is shared by the tests in this program, so the cleared prototypes must come
    // back. The second copy shows that they did.
    EventFactory::getInstance().reset();
    EXPECT_TRUE(MemoryFactory::copyEvent(sent));
}

}  // namespace
