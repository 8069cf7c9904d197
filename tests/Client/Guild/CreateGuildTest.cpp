// The create-guild popup: its two text boxes, the byte limits, the request
// and its answers, the way to the shop.
#include <gtest/gtest.h>

#include "Client/Guild/CreateGuild.h"
#include "Client/ShopScene/ShopScene.h"
#include "GuildTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Builds on GuildTest, which supplies the guild frame, the canned answers and the count of
// requests. The popup is reached as a player would reach it, by tapping the frame's button.
class CreateGuildTest : public GuildTest {
protected:
    // Gives null unless the frame holds exactly one popup, so a second one left from an earlier
    // round fails the caller's check instead of being used by mistake.
    CreateGuild* openPopup() {
        openFrame();
        tap(frame()->getBtnCreateGuild());
        std::vector<CreateGuild*> popups = childrenOf<CreateGuild>(frame());
        return popups.size() == 1 ? popups[0] : nullptr;
    }
    // Typing replaces what a box holds. The word box opens with a greeting, yet typing "Be kind"
    // sends only that, and typing an empty string leaves it empty.
    void type(CreateGuild* popup, const std::string& name, const std::string& word) {
        popup->getNameBox()->typeText(name);
        popup->getWordBox()->typeText(word);
    }
    static std::string repeat(const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    }
};

TEST_F(CreateGuildTest, ItsBoxesLieOnTheSceneOverTheirMarks) {
    CreateGuild* popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getPosition(), GuildFrame::kCreatePosition);
    const struct {
        const char* name;
        EditBox* box;
        Node* mark;
        const char* text;
    } cases[] = {
        {"name", popup->getNameBox(), popup->getSpName(), ""},
        {"word", popup->getWordBox(), popup->getSpWord(), "Welcome, adventurers!"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.box && c.mark) << c.name;
        EXPECT_EQ(c.box->getParent(), runningScene()) << c.name;
        // The box is a child of the scene but the mark sits inside the popup, so their raw
        // positions are in different spaces. The mark's position is relative to its parent, and so
        // it is the parent that converts it.
        EXPECT_EQ(c.box->getPosition(), c.mark->getParent()->convertToWorldSpace(c.mark->getPosition()))
            << c.name;
        EXPECT_EQ(c.box->getContentSize(), CreateGuild::kBoxSize) << c.name;
        EXPECT_EQ(c.box->getText(), c.text) << c.name;
    }
    EXPECT_EQ(popup->getNameBox()->getPlaceHolder(), "Guild name");
}

// The limits count bytes, not characters. Eight characters of three bytes make 24 and pass, nine
// make 27 and fail, and 61 letters are one more than a declaration may have. When both texts are
// wrong only the name is reported, so the name is checked first and stops the rest.
TEST_F(CreateGuildTest, NameAndDeclarationAreCheckedInBytesBeforeAnythingIsSent) {
    const struct {
        const char* name;
        std::string guildName;
        std::string word;
        std::vector<std::string> boxes;
    } cases[] = {
        {"8 three-byte characters", repeat("\xe7\x8b\xbc", 8), "ok", {}},
        {"9 three-byte characters", repeat("\xe7\x8b\xbc", 9), "ok", {"A guild name is 1 to 24 bytes long."}},
        {"a 61-byte declaration", "Wolves", std::string(61, 'w'), {"A declaration is 1 to 60 bytes long."}},
        {"an emptied declaration", "Wolves", "", {"A declaration is 1 to 60 bytes long."}},
        {"both empty", "", "", {"A guild name is 1 to 24 bytes long."}},
    };
    // This result opens no box, so any box seen in the loop comes from the check before sending.
    guildResult("CreateGuild", 9);
    for (const auto& c : cases) {
        CreateGuild* popup = openPopup();
        ASSERT_TRUE(popup) << c.name;
        // The request count runs on through the loop, so each row compares against its own start.
        int before = guildSent("CreateGuild");
        type(popup, c.guildName, c.word);
        tap(popup->getBtnYes());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        EXPECT_EQ(guildSent("CreateGuild") - before, c.boxes.empty() ? 1 : 0) << c.name;
        closeBoxes();
        tapMenu(1);
    }
}

TEST_F(CreateGuildTest, TheTypedTextsGoOutFormEncoded) {
    CreateGuild* popup = openPopup();
    type(popup, "a&uid=x =%\xc3\xa9", "Be kind");
    tap(popup->getBtnYes());
    // Each special byte must be escaped: & becomes %26, = becomes %3D, % becomes %25, a space
    // becomes + and the two bytes C3 A9 become %C3%A9. Unescaped, the typed "&uid=x" would read as
    // a second uid field.
    EXPECT_EQ(guildBody("CreateGuild"), "uid=10001&name=a%26uid%3Dx+%3D%25%C3%A9&word=Be+kind");
}

// Only 0 closes the popup. 1 and -1 share one message, 2 has its own, and 7 shows nothing and
// leaves the popup open.
TEST_F(CreateGuildTest, TheAnswerClosesThePopupOrSaysWhy) {
    const struct {
        int result;
        std::vector<std::string> boxes;
        bool closes;
    } cases[] = {
        {0, {}, true},
        {1, {"The guild could not be founded."}, false},
        {-1, {"The guild could not be founded."}, false},
        {2, {"You are already in a guild."}, false},
        {7, {}, false},
    };
    for (const auto& c : cases) {
        CreateGuild* popup = openPopup();
        ASSERT_TRUE(popup);
        // Holds a reference so that the box can still be asked for its parent after the popup has
        // let it go.
        RefPtr<EditBox> nameBox(popup->getNameBox());
        guildResult("CreateGuild", c.result);
        type(popup, "Wolves", "Run together");
        // A founded guild makes the client ask for the guild list once more, while the other
        // results send no such request.
        int lists = guildSent("getGuildList");
        tap(popup->getBtnYes());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes) << c.result;
        EXPECT_EQ(childrenOf<CreateGuild>(frame()).size(), c.closes ? 0u : 1u) << c.result;
        EXPECT_EQ(nameBox->getParent() == nullptr, c.closes) << "the boxes go with the popup: " << c.result;
        EXPECT_EQ(guildSent("getGuildList") - lists, c.closes ? 1 : 0) << c.result;
        frames(1);
        closeBoxes();
        tapMenu(1);
    }
}

// Result 3 asks a question instead of showing a plain message. Yes closes the popup and pushes the
// shop on top of the hub's scene, making two scenes, so a single pop leads back to the hub.
TEST_F(CreateGuildTest, ThreeOffersTheShopOverTheHubAndItsBackReturns) {
    CreateGuild* popup = openPopup();
    guildResult("CreateGuild", 3);
    type(popup, "Wolves", "Run together");
    tap(popup->getBtnYes());
    frames(1);
    EXPECT_EQ(lastQuestion(), "Not enough diamonds.");
    answerQuestion(true);
    frames(1);
    EXPECT_TRUE(childrenOf<CreateGuild>(frame()).empty());
    Scene* shop = Director::getInstance()->getRunningScene();
    // Tests the scene and its child count before the first child is read below.
    ASSERT_TRUE(shop && shop->getChildrenCount());
    EXPECT_TRUE(dynamic_cast<ShopScene*>(shop->getChildren()[0]));
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
}

TEST_F(CreateGuildTest, NoClosesThePopupAndItsBoxesWithoutARequest) {
    CreateGuild* popup = openPopup();
    RefPtr<EditBox> wordBox(popup->getWordBox());
    // Taken before the tap, so that the sounds made by opening the popup do not count in the exact
    // list checked below.
    takeEffects();
    tap(popup->getBtnNo());
    EXPECT_TRUE(childrenOf<CreateGuild>(frame()).empty());
    EXPECT_FALSE(wordBox->getParent());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"soundeff/soundeff_0001.mp3"});
    EXPECT_EQ(guildSent("CreateGuild"), 0);
}

}  // namespace
