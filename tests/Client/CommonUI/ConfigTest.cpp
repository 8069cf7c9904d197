/*
 * Drives the settings popup through real taps on a hub or a battle screen and checks what the
 * popup, its inner panel and the audio volumes do. A test first calls onHub or onBattle, which
 * sets the screen, and then open(), which hangs a popup on that screen; the popup is later looked
 * up among the screen's children. The music and sound switches outlive a popup, so a test that
 * flips one flips it back before it ends. Sounds are checked through takeEffects, which hands over
 * what has played since its last call.
 */
#include <gtest/gtest.h>

#include "Client/BattleScene/BattleScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/MainScene/MainScene.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/audio/Audio.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

class ConfigTest : public WidgetTest {
protected:
    // The four switch pictures are written before a panel is loaded, because shows() tells on from
    // off by which frame a button displays.
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* picture :
             {ConfigScr::kMusicOn, ConfigScr::kMusicOff, ConfigScr::kSoundOn, ConfigScr::kSoundOff})
            writePicture(picture, 96, 96);
    }
    void writeHelpPages(int pages) {
        // Pages count from 1, so writeHelpPages(2) writes the pictures of pages 1 and 2. The popup
        // offers as many pages as there are pictures.
        for (int page = 1; page <= pages; ++page) writePicture(Config::helpPicture(page), 960, 640);
    }
    // The hub opens its settings popup. Shown, the hub asks the game server
    // its questions; the one it waits for under the busy overlay is
    // answered, so that no failure box covers the popup.
    void onHub() {
        m_web->addAnswer(
            WebRequest(WebRequest::Host::Game, "velmora.asmx", "getLastChatChannel2Time").getUrl(),
            "<string/>");
        showScreen(MainScene::Load());
    }
    // The battle screen registers the panel's class before it reads the popup.
    void onBattle() {
        registerClass<ConfigScr, LayerLoader>("ConfigScr");
        showScreen(BattleScene::create());
    }
    // Needs a screen from onHub or onBattle. The popup is attached to that screen before setConfig
    // fills it, and is then centred by the screen's size. A popup that does not load fails the
    // test here and gives null.
    Config* open() {
        Config* popup = Config::Load();
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        m_screen->addChild(popup);
        popup->setConfig();
        const Size& size = m_screen->getContentSize();
        popup->setPosition(size.width / 2, size.height / 2);
        return popup;
    }
    // Compares the frame object itself, not its name or size, and looks at the normal state alone;
    // the other states are checked separately where they matter.
    bool shows(ControlButton* button, const char* picture) {
        return button->getBackgroundSpriteForState(ControlState::Normal)->getSpriteFrame() ==
               findFrame(picture);
    }
    std::vector<Config*> popups() { return childrenOf<Config>(m_screen); }
};

TEST_F(ConfigTest, PanelShowsItsCaptionsAndSitsTwoParentsBelowThePopup) {
    onHub();
    Config* popup = open();
    ConfigScr* panel = popup->getPanel();
    ASSERT_TRUE(panel);
    // The panel's parent is a node between the two, so code that climbs from the panel to the
    // popup has to take two steps.
    EXPECT_EQ(panel->getParent()->getParent(), popup);
    EXPECT_EQ(panel->getSurrenderButton()->getTouchPriority(), ConfigScr::kControlPriority);
    EXPECT_EQ(popup->getCloseButton()->getTouchPriority(), Config::kControlPriority);
    EXPECT_EQ(popup->getScrollArea()->getTouchPriority(), Config::kControlPriority);
    // The popup is registered with the dispatcher as a touch target of its own, beside its
    // controls; that is how it can claim touches that hit no control.
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(popup), Config::kTouchPriority);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kOpenSound});
}

TEST_F(ConfigTest, SurrenderByTheScreenUnderThePopup) {
    onHub();
    EXPECT_FALSE(open()->getPanel()->getSurrenderButton()->isEnabled()) << "no surrender on the hub";

    // This replaces m_screen, so the next open() and the child lookups below work on the battle
    // screen and not on the hub.
    onBattle();
    Config* popup = open();
    ConfigScr* panel = popup->getPanel();
    EXPECT_TRUE(panel->getSurrenderButton()->isEnabled());
    // Drops the popup's opening sound. The message box opens with the same sound, so without this
    // the list below would hold it twice.
    takeEffects();
    tap(panel->getSurrenderButton());
    std::vector<MessageBox3*> asked = childrenOf<MessageBox3>(m_screen);
    ASSERT_EQ(asked.size(), 1u) << "the battle screen asks whether to surrender";
    EXPECT_EQ(asked[0]->getMessageLabel()->getString(), GameRes::resGetUIMessage("BattleSurrender", true));
    EXPECT_TRUE(popups().empty()) << "the popup closes after surrendering";
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kOpenSound})
        << "surrender plays no button sound, only the box's opening";
}

TEST_F(ConfigTest, SwitchesFlipTheVolumesAndStayForTheRun) {
    // Pointers to member functions let one loop body test both switches: each row names the
    // panel's button getter and the volume getter that belongs to it.
    struct Case {
        const char* name;
        ControlButton* (ConfigScr::*button)() const;
        const char* onPicture;
        const char* offPicture;
        float (Audio::*volume)() const;
    };
    const Case cases[] = {
        {"music", &ConfigScr::getMusicButton, ConfigScr::kMusicOn, ConfigScr::kMusicOff,
         &Audio::getBackgroundMusicVolume},
        {"sound effects", &ConfigScr::getSoundButton, ConfigScr::kSoundOn, ConfigScr::kSoundOff,
         &Audio::getEffectsVolume},
    };
    onHub();
    // Each pass ends with its switch on again and its popup removed, which the next pass relies
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config* popup = open();
        ControlButton* button = (popup->getPanel()->*c.button)();
        EXPECT_TRUE(shows(button, c.onPicture));
        tap(button);
        EXPECT_TRUE(shows(button, c.offPicture));
        EXPECT_EQ((Audio::getInstance()->*c.volume)(), 0.0f);

        tap(popup->getCloseButton());
        EXPECT_TRUE(popups().empty());
        // A second popup is built from nothing, so an off picture here can only come from state
        // kept outside the popup.
        Config* again = open();
        ControlButton* shown = (again->getPanel()->*c.button)();
        EXPECT_TRUE(shows(shown, c.offPicture)) << "a new popup shows the switch as it was left";
        // The normal state was checked just above. The button has a background for each state, so
        // a flip has to change them all or the old picture would flash up on a press.
        for (ControlState state : {ControlState::Highlighted, ControlState::Disabled, ControlState::Selected})
            EXPECT_EQ(shown->getBackgroundSpriteForState(state)->getSpriteFrame(), findFrame(c.offPicture));
        EXPECT_EQ((Audio::getInstance()->*c.volume)(), 0.0f) << "and stays silent";

        // Flipping back restores full volume, 1.0, and leaves the switch on for whatever runs
        // next.
        tap(shown);
        EXPECT_EQ((Audio::getInstance()->*c.volume)(), 1.0f);
        m_screen->removeChild(again);
    }
}

TEST_F(ConfigTest, HelpPagesShowPreviousAndNextAsThePicturesAllow) {
    // Previous is expected from page 2 on and next while a further picture exists. With 3
    // pictures, page 2 shows both buttons and page 3 only previous; with 1 picture neither shows.
    struct Expect {
        int page;
        bool previous;
        bool next;
    };
    struct Case {
        int pictures;
        std::vector<std::pair<const char*, Expect>> steps;
    };
    // The pictures of a case stay for the next one, so the cases grow.
    const Case cases[] = {
        {1, {{"help", {1, false, false}}}},
        {2, {{"help", {1, false, true}}, {"next", {2, true, false}}, {"previous", {1, false, true}}}},
        {3, {{"help", {1, false, true}}, {"next", {2, true, true}}, {"next", {3, true, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        writeHelpPages(c.pictures);
        // A new hub for each case, so the popup of the case before is not on the screen that
        // receives the taps.
        onHub();
        Config* popup = open();
        // The steps of a case run on one popup and build on each other: help opens page 1, and
        // next or previous moves from the page the last step reached.
        for (const auto& [press, expect] : c.steps) {
            SCOPED_TRACE(press);
            if (std::string(press) == "help") tap(popup->getPanel()->getTutorButton());
            if (std::string(press) == "next") tap(popup->getNextButton());
            if (std::string(press) == "previous") tap(popup->getPreviousButton());
            EXPECT_TRUE(popup->isTutorShown());
            EXPECT_EQ(popup->getPage(), expect.page);
            // The frame is looked up by the picture's full path, unlike the switch pictures, which
            // are found by their plain names.
            EXPECT_TRUE(popup->getTutor()->isFrameDisplayed(
                findFrame(FileUtils::getInstance()->fullPathForFilename(Config::helpPicture(expect.page)))));
            EXPECT_EQ(popup->getPreviousButton()->isVisible(), expect.previous);
            EXPECT_EQ(popup->getNextButton()->isVisible(), expect.next);
        }
        tap(popup->getCloseTutorButton());
        EXPECT_FALSE(popup->isTutorShown());
        EXPECT_FALSE(popup->getCloseTutorButton()->isVisible());
        // Closing the help must also disable the page buttons, so that the plain settings popup
        // has no live button left over from the help.
        EXPECT_FALSE(popup->getNextButton()->isEnabled());
    }
}

TEST_F(ConfigTest, PressesUnderTheHelpDoNothing) {
    writeHelpPages(2);
    // On the battle screen the surrender button is enabled, so a press without effect below is due
    // to the help and not to a disabled button.
    onBattle();
    Config* popup = open();
    ConfigScr* panel = popup->getPanel();
    tap(panel->getTutorButton());
    tap(popup->getNextButton());
    // Page 2 is chosen because help starts at page 1: if the covered help button still worked, the
    // page would fall back to 1 and show it.
    ASSERT_EQ(popup->getPage(), 2);
    // Clears the sounds of opening and paging, so the final check covers only the five presses
    // under the help.
    takeEffects();

    tap(popup->getCloseButton());
    tap(panel->getMusicButton());
    tap(panel->getSoundButton());
    tap(panel->getTutorButton());
    tap(panel->getSurrenderButton());
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_TRUE(ConfigScr::isMusicOn());
    EXPECT_TRUE(ConfigScr::isSoundEffectsOn());
    EXPECT_EQ(popup->getPage(), 2) << "help did not start over";
    EXPECT_TRUE(childrenOf<MessageBox3>(m_screen).empty()) << "no surrender asked";
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(ConfigTest, PopupClaimsTheTouchesItsControlsLeave) {
    onHub();
    int pressed = 0;
    // The counting button is added before the popup and so lies under it.
    ControlButton* below = addCountingButton(60, 40, pressed);
    Config* popup = open();
    tap(below);
    EXPECT_EQ(pressed, 0);
    // Hiding is enough to give the touches back; the popup is still a child of the screen when the
    // second tap goes through.
    popup->setVisible(false);
    tap(below);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
