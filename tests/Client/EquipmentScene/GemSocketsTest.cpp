// The gem tab's sockets and gem list: locks by glory, socket taps, the
// three pages of the bag's gems kept between screens, and the gem tiles.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "GemTabTest.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Tiles are numbered from 1, so the loop includes kGemTiles itself. On an empty page the result is
// 0.
int shownTiles(EquipmentScene* screen) {
    int shown = 0;
    for (int n = 1; n <= EquipmentScene::kGemTiles; ++n) shown += screen->getGemTile(n)->isShown() ? 1 : 0;
    return shown;
}

std::string pageText(EquipmentScene* screen) {
    return screen->getCaption("equipmentGemPageCount")->getString();
}

}  // namespace

using GemSocketsTest = GemTabTest;

// Socket n is locked when n is greater than the number of open ones: glory 50 opens two, so
// sockets 1 and 2 are free and 3 onwards carry the lock. The flag and the lock picture are checked
// separately because the picture could go out of step with the flag.
TEST_F(GemSocketsTest, GloryOpensTheSocketsOneByOne) {
    const struct {
        int glory;
        int open;
    } cases[] = {{0, 1}, {50, 2}, {300, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glory);
        // Glory comes before the screen, so the new screen is built from pieces whose sockets have
        // already been recalculated for it.
        setGlory(c.glory);
        EquipmentScene* screen = showGemTab();
        for (int slot = 1; slot <= EquipmentScene::kSockets; ++slot) {
            EquipmentGems* socket = screen->getSocket(slot);
            EXPECT_EQ(socket->isLocked(), slot > c.open) << slot;
            EXPECT_EQ(socket->getLock()->isVisible(), slot > c.open) << slot;
            // No gem was socketed, so the icon stays hidden in open and locked sockets alike.
            EXPECT_FALSE(socket->getIcon()->isVisible()) << slot;
            // Part 1 is the piece a new screen starts on; the tests that socket a gem without
            // choosing a part rely on it.
            EXPECT_EQ(socket->getPart(), 1);
            EXPECT_EQ(socket->getSlot(), slot);
        }
    }
}

// The two gems sit in different parts and different sockets, so a screen that mixed up the parts
// would show a gem where this test expects an empty socket.
TEST_F(GemSocketsTest, ASocketedGemShowsItsIconInItsSocketOfTheShownPart) {
    socketGem(1, 2, 1003, "g-mail", {{1, 5}});
    socketGem(0, 1, 1001, "g-sword", {{2, 4}});
    EquipmentScene* screen = showGemTab();
    EXPECT_EQ(screen->getSlotGem(2), 1003);
    EXPECT_EQ(screen->getSlotGemGUID(2), "g-mail");
    EXPECT_TRUE(screen->getSocket(2)->getIcon()->isVisible());
    // Part 0 has a gem in its socket 1, but part 1 is shown, so the answer is 0, the value for no
    // gem.
    EXPECT_EQ(screen->getSlotGem(1), 0);
    EXPECT_EQ(screen->getSlotGem(7), 0) << "no seventh socket";
    // Sockets count from 1. A number outside the range gives an empty GUID or gem 0, the same as
    // an empty socket.
    EXPECT_EQ(screen->getSlotGemGUID(0), "");
    // Menu item 1 shows part 0, which swaps both answers: socket 1 now holds 1001 and socket 2 is
    // empty.
    tap(screen->getMenuItem(1));
    EXPECT_EQ(screen->getSlotGem(1), 1001) << "part 0's own gem";
    EXPECT_EQ(screen->getSlotGem(2), 0);
}

TEST_F(GemSocketsTest, ALockedSocketTapShowsTheErrorAndKeepsTheTab) {
    EquipmentScene* screen = showEquipment();
    // The fixture's glory of 300 opens sockets 1 to 3 only, so socket 5 is locked.
    tap(screen->getSocket(5));
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{GameRes::resGetUIMessage("EquipmentGemReplaceError1", true)});
    EXPECT_EQ(screen->getShownTab(), EquipmentScene::kEquipmentTab);
    EXPECT_FALSE(screen->getGemTips());
}

TEST_F(GemSocketsTest, AnEmptySocketTapSwitchesToTheGemTabWithItsSound) {
    EquipmentScene* screen = showEquipment();
    tap(screen->getSocket(1));
    EXPECT_EQ(screen->getShownTab(), EquipmentScene::kGemTab);
    EXPECT_TRUE(screen->getMenuItem(4)->isSelected());
    EXPECT_FALSE(screen->getMenuItem(3)->isSelected());
    // The chosen tab's effect is fully opaque and the tab left behind is dimmed to 120, so both
    // have to change on a switch.
    EXPECT_EQ(screen->getCaption("menuItemEffect4")->getOpacity(), 255);
    EXPECT_EQ(screen->getCaption("menuItemEffect3")->getOpacity(), 120);
    EXPECT_TRUE(screen->getGemTile(1)->isVisible()) << "the gem list is shown";
    // The whole list is compared, so a second sound from the tab switch would fail here.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{EquipmentGems::kEmptySound});
    EXPECT_FALSE(screen->getGemTips());
}

TEST_F(GemSocketsTest, AFilledSocketTapOpensTheTipsOfItsGemAtTheCentre) {
    // The gem goes into part 1, the part shown first, so no menu tap is needed before its socket
    // is tapped.
    socketGem(1, 3, 1002, "g-3", {{1, 6}});
    EquipmentScene* screen = showEquipment();
    tap(screen->getSocket(3));
    EquipmentGemTips* tips = screen->getGemTips();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getParent(), screen);
    EXPECT_EQ(tips->getPosition(), EquipmentScene::kPopupCentre);
    EXPECT_EQ(tips->getGemId(), 1002);
    EXPECT_EQ(tips->getGemGUID(), "g-3");
    EXPECT_EQ(tips->getPart(), 1);
    EXPECT_EQ(tips->getSlot(), 3);
    EXPECT_EQ(screen->getShownTab(), EquipmentScene::kGemTab);
}

TEST_F(GemSocketsTest, TwentyFiveGemsFillAPageAndAHalfAndThePageButtonsStopAtTheEnds) {
    setBag({{5, 30}, {6, 2}});
    bagGem(1001, "", {}, 4);
    // The index runs through 1001 to 1005 again and again while the GUID stays unique. The last
    // gem, n = 24, becomes 1001 + 24 % 5 = 1005 with GUID g24, which the end of the test looks
    // for.
    for (int n = 0; n < 25; ++n) bagGem(1001 + n % 5, "g" + std::to_string(n), {{1 + n % 5, n + 1}});
    EquipmentScene* screen = showGemTab();
    EXPECT_EQ(pageText(screen), "1/3");
    // Twenty tiles would be full even with the other entries counted in. It is g0 on tile 1 and
    // the five tiles of page 2 that show they were left out.
    EXPECT_EQ(shownTiles(screen), 20) << "ore, crystal and a gem without effects are no gems of the list";
    EXPECT_EQ(screen->getGemTile(1)->getGemGUID(), "g0");

    // The presses run one after another on the same screen, each starting from the page the last
    // one left. A third press to the right stays on page 3 and a third to the left stays on page
    // 1.
    const struct {
        const char* button;
        int page;
        int shown;
    } presses[] = {{"equipmentGemPageRight", 2, 5}, {"equipmentGemPageRight", 3, 0},
                   {"equipmentGemPageRight", 3, 0}, {"equipmentGemPageLeft", 2, 5},
                   {"equipmentGemPageLeft", 1, 20}, {"equipmentGemPageLeft", 1, 20}};
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string(press.button) + " to " + std::to_string(press.page));
        tap(screen->getButton(press.button));
        // The button sounds on every press, also when the page is already at its end.
        EXPECT_EQ(takeEffects(), std::vector<std::string>{EquipmentScene::kButtonSound});
        EXPECT_EQ(EquipmentScene::getGemPage(), press.page);
        EXPECT_EQ(pageText(screen), std::to_string(press.page) + "/3");
        EXPECT_EQ(shownTiles(screen), press.shown);
    }
    tap(screen->getButton("equipmentGemPageRight"));
    // From page 1 the press leads to page 2, whose tile 5 is gem number 20 + 5 = 25, counted from
    // g0, so g24.
    EXPECT_EQ(screen->getGemTile(5)->getGemGUID(), "g24");
    EXPECT_EQ(screen->getGemTile(5)->getGemId(), 1005);
    EXPECT_EQ(screen->getGemTile(5)->getNum()->getString(), "1");
}

// The page is held by the class and not by a screen, so it outlives the first screen. It is not
// pulled back when the bag shrinks: three gems fit on page 1, yet the new screen opens on page 2
// with nothing to show.
TEST_F(GemSocketsTest, ANewScreenKeepsThePageAndAnEmptiedPageShowsNoTiles) {
    for (int n = 0; n < 22; ++n) bagGem(1001, "g" + std::to_string(n), {{1, 2}});
    EquipmentScene* screen = showGemTab();
    tap(screen->getButton("equipmentGemPageRight"));
    ASSERT_EQ(shownTiles(screen), 2);

    setBag({});
    for (int n = 0; n < 3; ++n) bagGem(1001, "h" + std::to_string(n), {{1, 2}});
    screen = showGemTab();
    EXPECT_EQ(EquipmentScene::getGemPage(), 2);
    EXPECT_EQ(pageText(screen), "2/3");
    EXPECT_EQ(shownTiles(screen), 0);
}

TEST_F(GemSocketsTest, ABagGemTileTapOpensItsTipsAndAnEmptyTileNone) {
    bagGem(1003, "g-bag", {{2, 7}}, 1);
    EquipmentScene* screen = showGemTab();
    // The empty tile is tapped first; after the filled one a popup would already be open and the
    // check would prove nothing.
    tap(screen->getGemTile(2));
    EXPECT_FALSE(screen->getGemTips()) << "an empty tile";
    tap(screen->getGemTile(1));
    EquipmentGemTips* tips = screen->getGemTips();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getGemId(), 1003);
    EXPECT_EQ(tips->getGemGUID(), "g-bag");
    // Part 0 is also a real piece, so it is slot 0, which no socket has, that marks a gem from the
    // bag.
    EXPECT_EQ(tips->getPart(), 0) << "a bag gem";
    EXPECT_EQ(tips->getSlot(), 0);
    EXPECT_EQ(tips->getPosition(), EquipmentScene::kPopupCentre);
}

TEST_F(GemSocketsTest, AHiddenGemTileTakesNoTapOnTheEquipmentTab) {
    // The tile needs a gem in it, or the missing popup could be put down to an empty tile.
    bagGem(1003, "g-bag", {{2, 7}}, 1);
    EquipmentScene* screen = showGemTab();
    tap(screen->getMenuItem(EquipmentScene::kEquipmentTab));
    ASSERT_FALSE(screen->getGemTile(1)->isVisible());
    tap(screen->getGemTile(1));
    EXPECT_FALSE(screen->getGemTips());
}

TEST_F(GemSocketsTest, ATileShowsTheGlowOfItsStarAndHidesItAgainForStarOne) {
    EquipmentScene* screen = showGemTab();
    EquipmentGemSingle* tile = screen->getGemTile(1);
    // The same tile is filled three times. The glow must go off after 1003 and come back for 1005,
    // so a fill that only ever switched it on would fail at 1001.
    const struct {
        int gem;
        bool glow;
    } fills[] = {{1003, true}, {1001, false}, {1005, true}};
    for (const auto& fill : fills) {
        SCOPED_TRACE(fill.gem);
        tile->setEquipmentGemSingle(fill.gem, 3, "x");
        EXPECT_EQ(tile->getIconColor()->isVisible(), fill.glow);
        EXPECT_TRUE(tile->getIcon()->isVisible());
        EXPECT_EQ(tile->getNum()->getString(), "3");
    }
    // The tile last held the glowing 1005, so there is a glow, a gem and a count to clear. Hiding
    // the tile empties it as well.
    tile->setEquipmentGemSingleVisible(false);
    EXPECT_EQ(tile->getGemId(), 0);
    EXPECT_EQ(tile->getCount(), 0);
    EXPECT_FALSE(tile->getIconColor()->isVisible());
}
