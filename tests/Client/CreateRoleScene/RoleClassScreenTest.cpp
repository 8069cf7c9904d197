// The role class screen in its two modes: the introduction, the locks, the
// class shown and the mask that holds every button back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ExitBox.h"
#include "RoleClassFixture.h"
#include "platform/text/LabelBMFont.h"

namespace {

class RoleClassScreenTest : public RoleClassFixture {};

// A missing sprite or a picture without a frame counts as not shown, so a wrong picture name fails
// an EXPECT_TRUE instead of crashing.
bool shows(const engine::Sprite* sprite, const std::string& picture) {
    engine::SpriteFrame* frame = findFrame(picture);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

// Frame, colour and lock of each choice, as "F" (unlocked frame) or "L"
// (locked frame), "*" for the selected one.
std::string choices(CreateRoleScene* screen) {
    // Two more marks follow the frame's letter: "d" for an item dimmed to (100, 100, 100) and "#"
    // for a visible lock. A locked class that is not selected reads "Ld# ", the selected unlocked
    // one "F* ". A frame that matches neither unlocked picture also reads "L".
    std::string seen;
    for (int cls = 1; cls <= CreateRoleScene::kClasses; ++cls) {
        engine::Sprite* frame = screen->getClassFrame(cls);
        bool selected = shows(frame, CreateRoleScene::kFrameUnlockedSelected) ||
                        shows(frame, CreateRoleScene::kFrameLockedSelected);
        bool unlocked = shows(frame, CreateRoleScene::kFrameUnlocked) ||
                        shows(frame, CreateRoleScene::kFrameUnlockedSelected);
        bool dimmed = screen->getClassItem(cls)->getColor() == engine::Color3B{100, 100, 100};
        seen += std::string(unlocked ? "F" : "L") + (selected ? "*" : "") + (dimmed ? "d" : "") +
                (screen->getLock(cls)->isVisible() ? "#" : "") + " ";
    }
    return seen;
}

TEST_F(RoleClassScreenTest, CreationPlaysTheIntroductionThenShowsTheNameField) {
    CreateRoleScene* screen = showCreation();
    ASSERT_TRUE(screen);
    EXPECT_EQ(choices(screen), "F* F F F F ");
    EXPECT_TRUE(screen->getMask()->isVisible());
    EXPECT_TRUE(screen->getCreateButton()->isVisible());
    EXPECT_TRUE(screen->getCreateButton()->isEnabled());
    EXPECT_EQ(screen->getCreateCaption()->getString(), ui("CreateRole1"));
    EXPECT_FALSE(screen->getExitButton()->isVisible());
    EXPECT_FALSE(screen->getCheckButton()->isVisible());
    EXPECT_FALSE(screen->getCheckButton()->isEnabled());
    EXPECT_TRUE(screen->getNameFrame()->isVisible());
    ASSERT_TRUE(screen->getNameField());
    EXPECT_EQ(screen->getNameField()->getPlaceHolder(), ui("UserName"));
    EXPECT_FALSE(screen->getNameField()->isVisible());

    // Each text: 2 s in, 2 s out, 0.2 s back to size.
    std::vector<std::string> texts;
    // 750 frames at 60 a second are 12.5 s, just short of the introduction's 12.6 s. The text is
    // looked at before each step, so the first one is caught as well, and it is stored only when
    // it differs from the last, which leaves one entry for each text in order.
    for (int frame = 0; frame < 750; ++frame) {
        if (texts.empty() || texts.back() != screen->getDemoLabel()->getString())
            texts.push_back(screen->getDemoLabel()->getString());
        frames(1);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{ui("DemoContent1"), ui("DemoContent2"), ui("DemoContent3")}));
    EXPECT_FALSE(screen->getNameField()->isVisible()) << "12.5 s";
    EXPECT_TRUE(screen->getMask()->isVisible());
    // Holds a reference of its own, because the screen lets go of the label when the introduction
    // ends and the test still has to ask it for its parent.
    engine::RefPtr<engine::LabelTTF> label(screen->getDemoLabel());
    // This brings the count to 760 frames, past the 756 at which the introduction is over.
    frames(10);
    EXPECT_TRUE(screen->getNameField()->isVisible()) << "12.6 s";
    EXPECT_FALSE(screen->getMask()->isVisible());
    EXPECT_FALSE(screen->getDemoLabel());
    EXPECT_FALSE(label->getParent()) << "the label is removed";
    EXPECT_EQ(screen->getDemoCount(), 3);
}

// The digits are read from the right, units for class 1: 10 stands for 00010 and unlocks class 2
// alone, while 10101 unlocks classes 1, 3 and 5. The last row shows the direction, as the other
// numbers read the same from both ends.
TEST_F(RoleClassScreenTest, SwitchModeLocksTheClassesWhoseDigitIsZero) {
    const struct {
        int digits;
        int current;
        const char* choices;
    } rows[] = {
        {10101, 1, "F* Ld# F Ld# F "},
        {10101, 3, "F Ld# F* Ld# F "},
        {11111, 5, "F F F F F* "},
        {10, 2, "Ld# F* Ld# Ld# Ld# "},
    };
    for (const auto& row : rows) {
        CreateRoleScene* screen = showSwitch(row.digits, row.current);
        ASSERT_TRUE(screen) << row.digits;
        EXPECT_EQ(choices(screen), row.choices) << row.digits << " class " << row.current;
        EXPECT_EQ(screen->getSelectedClass(), row.current);
        EXPECT_FALSE(screen->getMask()->isVisible());
        EXPECT_FALSE(screen->getCreateButton()->isVisible());
        EXPECT_FALSE(screen->getCreateButton()->isEnabled());
        EXPECT_FALSE(screen->getNameFrame()->isVisible());
        EXPECT_FALSE(screen->getNameField()->isVisible());
        EXPECT_TRUE(screen->getExitButton()->isVisible());
        EXPECT_TRUE(screen->getExitButton()->isEnabled());
        EXPECT_TRUE(screen->getCheckButton()->isVisible());
        EXPECT_EQ(screen->getDemoCount(), 0) << "no introduction";
    }
}

// With digits 10101 and a hero of class 1, class 2 is locked and gets the unlocking caption, and
// class 3 is open and gets the switching one. Class 1 shares that second caption but has its
// button off. Going back to class 1 in the last row shows that the button is turned off again
// after having been on.
TEST_F(RoleClassScreenTest, TheCheckButtonUnlocksSwitchesOrStaysOffForTheCurrentClass) {
    CreateRoleScene* screen = showSwitch(10101, 1);
    const struct {
        int cls;
        const char* caption;
        bool enabled;
    } rows[] = {{1, "CreateRole4", false},
                {2, "CreateRole3", true},
                {3, "CreateRole4", true},
                {1, "CreateRole4", false}};
    for (const auto& row : rows) {
        tap(screen->getClassItem(row.cls));
        EXPECT_EQ(screen->getSelectedClass(), row.cls);
        EXPECT_EQ(screen->getCheckCaption()->getString(), ui(row.caption)) << row.cls;
        EXPECT_EQ(screen->getCheckButton()->isEnabled(), row.enabled) << row.cls;
    }
}

TEST_F(RoleClassScreenTest, EachClassShowsItsPortraitNameTextsAndVoice) {
    const struct {
        const char* portrait;
        const char* name;
    } looks[] = {
        {"monster/datianshi_b.png", "n_tianyouzhe_zi.png"}, {"monster/meimo_b.png", "n_shushi_zi.png"},
        {"monster/renyu_b.png", "n_fashi_zi.png"},          {"monster/yaojing_b.png", "n_deluyi_zi.png"},
        {"monster/youling_b.png", "n_wushi_zi.png"},
    };
    CreateRoleScene* screen = showCreationReady();
    // Throws away the sounds played up to here, so that each round below sees only those of its
    // own tap.
    takeEffects();
    // Counts down because class 1 is selected when the screen opens: this way each tap, the first
    // included, changes the selection, and class 1 ends up selected again for the final check.
    for (int cls = 5; cls >= 1; --cls) {
        std::string n = std::to_string(cls);
        tap(screen->getClassItem(cls));
        EXPECT_EQ(screen->getSelectedClass(), cls);
        EXPECT_TRUE(shows(screen->getPortrait(), looks[cls - 1].portrait)) << cls;
        EXPECT_TRUE(shows(screen->getPartName(), looks[cls - 1].name)) << cls;
        EXPECT_EQ(screen->getClassDesc(1)->getString(), ui(("Class" + n + "Desc1").c_str()));
        EXPECT_EQ(screen->getClassDesc(2)->getString(), ui(("Class" + n + "Desc2").c_str()));
        EXPECT_EQ(screen->getClassDesc(3)->getString(), ui(("ClassSkillDesc" + n).c_str()));
        EXPECT_EQ(screen->getClassSkillName()->getString(), ui(("ClassSkillName" + n).c_str()));
        EXPECT_TRUE(shows(screen->getClassFrame(cls), CreateRoleScene::kFrameUnlockedSelected)) << cls;
        // The order matters: first the sound of the choice, then the voice of the class. Taking
        // the effects also empties the list for the next round.
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{CreateRoleScene::kSelectSound,
                                                           "soundeff/roleeff/role" + n + "_kaichang.mp3"}));
    }
    EXPECT_EQ(choices(screen), "F* F F F F ");
}

TEST_F(RoleClassScreenTest, WhileTheMaskIsUpNoButtonOrChoiceDoesAnything) {
    CreateRoleScene* screen = showCreation();
    // A name is filled in so that an empty field cannot be the reason why nothing is sent.
    screen->getNameField()->setText("Aster");
    takeEffects();
    tap(screen->getClassItem(3));
    // The handlers are called directly as well, which goes past touch handling: the mask has to
    // hold back the actions themselves and not just the taps. Selection, scene, requests, sounds
    // and boxes are then all checked for no change.
    screen->onCreate(nullptr);
    screen->onCheckRole(nullptr);
    screen->onLeave(nullptr);
    frames(2);
    EXPECT_EQ(screen->getSelectedClass(), 1);
    EXPECT_EQ(runningScreen<CreateRoleScene>(), screen);
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{});
    EXPECT_TRUE(confirmations().empty());
}

TEST_F(RoleClassScreenTest, AContentRatingAboveOneHidesThePortrait) {
    for (int rating : {0, 1, 2}) {
        // The rating is set before the screen is built, and a new screen is made for each value: 0
        // and 1 leave the portrait visible, 2 hides it.
        ClientLogic::s_HeXieCode = rating;
        CreateRoleScene* screen = showCreation();
        EXPECT_EQ(screen->getPortrait()->isVisible(), rating <= 1) << rating;
    }
}

TEST_F(RoleClassScreenTest, TheScreenFlagLastsWhileTheScreenIsThere) {
    showSwitch(11, 1);
    EXPECT_TRUE(logic().isScreenOpen(ClientLogic::Screen::RoleClass));
    engine::Director::getInstance()->popScene();
    // The flag is read after a frame, which gives the director time to drop the popped screen.
    frames(1);
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::RoleClass));
}

TEST_F(RoleClassScreenTest, TheBackKeyAsksWhetherToLeaveTheGame) {
    CreateRoleScene* screen = showCreationReady();
    screen->keyBackClicked();
    frames(1);
    bool asked = false;
    // Looks at the direct children only, so the box must hang on the screen itself and not on some
    // node below it.
    for (engine::Node* child : screen->getChildren()) asked = asked || dynamic_cast<ExitBox*>(child);
    EXPECT_TRUE(asked);
}

}  // namespace
