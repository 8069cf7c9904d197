// The equipment screen's frame as the player meets it: opening on part 1
// in the equipment tab, the refresh from the hero, the part and tab
// switches, the level-up and smithing answers, the tooltip of a material,
// the tutorial's moves and closing.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/ScreenScene.h"
#include "EquipmentTest.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Where the layout puts the close button.
const Point kCloseButton(920, 600);

// Expected wording is looked up by key at run time, so the assertions compare against the message
// table and not against a copy of its text.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A missing label gives "?", which differs from the empty string that a test expects from a label
// present but blank.
std::string caption(EquipmentScene* screen, const char* member) {
    LabelBMFont* label = screen->getCaption(member);
    return label ? label->getString() : "?";
}

// A missing node counts as not shown, so a false result does not tell a hidden member from an
// absent one. Check the spelling of a member name when it is used in a negative check.
bool shown(EquipmentScene* screen, const char* member) {
    Node* node = screen->getMember(member);
    return node && node->isVisible();
}

// Level-up and smithing answers share this root element; they differ in the children the caller
// passes, level and gold for one and power for the other.
std::string upAnswer(const std::string& children) {
    return "<EquipmentUpResult>" + children + "</EquipmentUpResult>";
}

// The floating label of a celebration on the screen, if any.
LabelBMFont* floatingLabel(EquipmentScene* screen, const std::string& shownText) {
    // The scan covers the screen's direct children and not deeper nodes. Text alone could match
    // another label, so the scale of 1.5 is required too; 1.5 has an exact float value, which
    // makes the equality test reliable.
    for (Node* child : screen->getChildren()) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        if (label && label->getString() == shownText && label->getScale() == 1.5f) return label;
    }
    return nullptr;
}

}  // namespace

// Adds to the shared fixture the means to alter the equipment table and the addresses of the two
// requests this screen's main buttons send.
class EquipmentSceneTest : public EquipmentTest {
protected:
    // A replacement equipment table element, kept alive for the test.
    void replaceEquipment(int key, const std::string& xml) {
        // The table receives a bare pointer into m_data, so the document must stay alive and
        // unchanged for as long as the table may be read. The xml string itself may go once
        // parsing is done.
        m_data.Parse(xml.c_str());
        GameRes::s_equipmentRes[key] = m_data.RootElement();
    }
    // Taking away the entry of the next grade makes the current one the top. For part 1 the keys
    // used here are 200 plus the grade, so a piece at grade 5 has no successor once 206 is gone.
    void removeEquipment(int key) { GameRes::s_equipmentRes.erase(key); }
    std::string levelUpUrl() const { return gameUrl("levelUpEquipMent", "equipment.asmx"); }
    std::string smithingUrl() const { return gameUrl("powerUpEquipMent", "equipment.asmx"); }

    // Owns the element that replaceEquipment puts into the table.
    TiXmlDocument m_data;
};

TEST_F(EquipmentSceneTest, OpensOnPartOneInTheEquipmentTabAndClearsItsFlagWhenClosed) {
    // A known layer goes underneath first, so that closing the pushed screen has something to
    // return to and the test can recognise it.
    Layer* below = Layer::create();
    Director::getInstance()->replaceScene(screenScene(below));
    frames(1);
    Director::getInstance()->pushScene(EquipmentScene::scene());
    frames(1);
    // Drops the sounds played so far, so the later check sees just the one from the close button.
    takeEffects();
    auto* screen = running<EquipmentScene>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(logic().isScreenOpen(ClientLogic::Screen::Equipment));
    EXPECT_EQ(screen->getShownPart(), 1);
    EXPECT_EQ(screen->getShownTab(), EquipmentScene::kEquipmentTab);
    // Menu items 0 to 2 are the part tabs and 3 to 5 the content tabs. Item 0 stands for part 1,
    // not part 0, which is why it is the selected one here.
    EXPECT_TRUE(screen->getMenuItem(0)->isSelected());
    EXPECT_TRUE(screen->getMenuItem(3)->isSelected());
    EXPECT_FALSE(screen->getMenuItem(1)->isSelected());
    // The caption of a selected tab is fully opaque at 255 and the others are dimmed to 120. Each
    // group has one lit caption, independently of the other group.
    const struct {
        const char* member;
        int opacity;
    } captions[] = {{"menuItemEquipment0", 255}, {"menuItemEquipment1", 120}, {"menuItemEquipment2", 120},
                    {"menuItemEffect3", 255},    {"menuItemEffect4", 120},    {"menuItemEffect5", 120}};
    for (const auto& c : captions)
        EXPECT_EQ(screen->getCaption(c.member)->getOpacity(), c.opacity) << c.member;
    EXPECT_EQ(caption(screen, "lbbmTitle"), text("Equipment14"));
    EXPECT_EQ(caption(screen, "name"), "Iron Mail") << "part 1 at grade 1";
    EXPECT_EQ(caption(screen, "name2"), "Iron Mail") << "the piece's name replaces the caption";
    EXPECT_EQ(caption(screen, "effect"), text("EquipmentEffect2"));
    EXPECT_FALSE(shown(screen, "btnEffect")) << "the gem header belongs to the gem tabs";

    TouchDispatcher::getInstance()->tap(kCloseButton);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{EquipmentScene::kButtonSound});
    // The scene is inspected after a further frame, so that the change of scene asked for by the
    // tap has taken place.
    frames(1);
    EXPECT_EQ(running<Layer>(), below);
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::Equipment));
}

// The preview adds a tenth of the base in whole numbers, rounded down: a base of 9 adds 0, 10 adds
// 1 and 25 adds 2. The bases sit on both sides of the first step to catch rounding.
TEST_F(EquipmentSceneTest, TheRefreshShowsLevelCostAndTheStatWithATenthOfTheBase) {
    const struct {
        int base;
        int added;
    } cases[] = {{9, 0}, {10, 1}, {25, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        hero().m_baseHp = c.base;
        piece(1).upgrade(&hero(), 3);
        EquipmentScene* screen = showEquipment();
        // The shown figure is the hero's whole maximum HP, not the share the piece contributes, so
        // it is read from the hero after the upgrade.
        const int stat = hero().getMaxHp();
        EXPECT_EQ(caption(screen, "lv"), "3");
        EXPECT_EQ(caption(screen, "lvTo"), "4");
        // The cost is looked up with the current level, 3, and not with the level being bought.
        EXPECT_EQ(caption(screen, "cost"), std::to_string(GameRes::resFindUpgradeCost(3)));
        EXPECT_EQ(caption(screen, "equipmentEff"), std::to_string(stat));
        EXPECT_EQ(caption(screen, "equipmentEffTo"), std::to_string(stat + c.added));
        // The next grade's preview adds the full base where the next level adds a tenth. With a
        // base of 25 the two labels read stat + 25 and stat + 2.
        EXPECT_EQ(caption(screen, "nextLevelEquipmentEff"), std::to_string(stat + c.base));
        EXPECT_EQ(screen->getMember("labGold")->isVisible(), true);
    }
}

TEST_F(EquipmentSceneTest, TheSmithingPreviewShowsTheNextGradesMaterials) {
    // Grade 3 asks for 10 of item 5 and 2 of item 6. A bag with 7 and none covers both a partly
    // met and a wholly unmet need.
    setBag({{5, 7}});
    piece(1).smithing(&hero(), 2);
    EquipmentScene* screen = showEquipment();
    EXPECT_EQ(caption(screen, "nextLevelName"), "Mithril Mail");
    EXPECT_TRUE(shown(screen, "nextLevelName"));
    EXPECT_FALSE(shown(screen, "nextLevelLvRequire"));
    EXPECT_EQ(screen->getCaption("nextLevelName")->getColor(), (Color3B{28, 134, 238})) << "grade 3 is blue";
    EquipmentMaterials* ore = screen->getSmithingTile(0);
    EXPECT_EQ(ore->getItemId(), 5);
    EXPECT_EQ(ore->getNum()->getString(), "7/10");
    // Holding 7 of 10 is short, so the count changes colour and the mask darkens the tile.
    EXPECT_EQ(ore->getNum()->getColor(), EquipmentMaterials::kShortColour);
    EXPECT_EQ(ore->getMask()->getOpacity(), EquipmentMaterials::kShortMaskOpacity);
    EquipmentMaterials* crystal = screen->getSmithingTile(1);
    EXPECT_EQ(crystal->getNum()->getString(), "0/2");
    EXPECT_TRUE(crystal->getIconColor()->isVisible()) << "star 2 has a glow";
    // Two materials fill tiles 0 and 1; the remaining tiles must hide their count.
    for (int tile = 2; tile < EquipmentScene::kSmithingTiles; ++tile)
        EXPECT_FALSE(screen->getSmithingTile(tile)->getNum()->isVisible()) << tile;
}

TEST_F(EquipmentSceneTest, FiveMaterialsShowTheFirstFourAndEnoughOnesAreNotDarkened) {
    // The hero's piece is at grade 1, so entry 202 is the one its preview reads. It lists one
    // material more than there are tiles.
    replaceEquipment(202, R"(<equipment id="202" name="Steel Mail"><materials>
        <material id="5" num="1"/><material id="6" num="1"/><material id="13" num="1"/>
        <material id="1" num="1"/><material id="2" num="1"/></materials></equipment>)");
    // Exactly one of each of the first four is held, so owning just the required number must count
    // as enough. The fifth, item 2, is absent from the bag and must not affect the four tiles.
    setBag({{5, 1}, {6, 1}, {13, 1}, {1, 1}});
    EquipmentScene* screen = showEquipment();
    // List order decides the tiles, not the item id, hence 13 before 1. The array needs one entry
    // for each smithing tile, as the loop indexes it up to kSmithingTiles.
    const int expected[] = {5, 6, 13, 1};
    for (int tile = 0; tile < EquipmentScene::kSmithingTiles; ++tile) {
        EquipmentMaterials* material = screen->getSmithingTile(tile);
        EXPECT_EQ(material->getItemId(), expected[tile]) << tile;
        EXPECT_TRUE(material->getNum()->isVisible()) << tile;
        EXPECT_EQ(material->getMask()->getOpacity(), 0) << tile;
        EXPECT_EQ(material->getNum()->getColor(), EquipmentMaterials::kEnoughColour) << tile;
    }
}

TEST_F(EquipmentSceneTest, TheTopGradeHidesThePreviewAndTheRemedyButStillSmiths) {
    // The entry must be gone before the screen is shown, because the preview is worked out on
    // opening.
    removeEquipment(206);
    piece(1).smithing(&hero(), 5);
    EquipmentScene* screen = showEquipment();
    for (const char* member : {"nextLevelName", "nextLevelIcon", "nextLevelEffect", "btnRemedy",
                               "sprBtnRemedy1", "labBMBtnRemedy1", "labBMBtnRemedy2"})
        EXPECT_FALSE(shown(screen, member)) << member;
    EXPECT_FALSE(screen->getSmithingTile(0)->getNum()->isVisible());
    // With no next grade there is nothing to offer a remedy for, so opening the screen must not
    // ask the shop for a price.
    EXPECT_TRUE(bodiesOf("getShopItemData", "ItemService.asmx").empty());
    ASSERT_TRUE(screen->getButton("btnSmithing")->isEnabled());
    // The button still sends its request at the top grade, leaving the verdict to the server. The
    // overlay then stays up, as no frame has run to deliver an answer.
    tap(screen->getButton("btnSmithing"));
    EXPECT_EQ(bodiesOf("powerUpEquipMent", "equipment.asmx"), std::vector<std::string>{"uid=u7&part=1"});
    EXPECT_TRUE(overlayOpen());
}

TEST_F(EquipmentSceneTest, APartTheHeroLacksShowsAnEmptyPanelWithBothButtonsDisabled) {
    // Part 1 is the one the screen opens on, so removing it makes the very first refresh meet a
    // missing piece.
    hero().m_equipment.erase(1);
    EquipmentScene* screen = showEquipment();
    EXPECT_EQ(caption(screen, "lv"), "");
    EXPECT_EQ(caption(screen, "name"), "");
    EXPECT_FALSE(screen->getButton("btnUpgrade")->isEnabled());
    EXPECT_FALSE(screen->getButton("btnSmithing")->isEnabled());
    EXPECT_FALSE(shown(screen, "nextLevelName"));
    // Switching to a worn part must enable the buttons again; being disabled belongs to the shown
    // part and does not stick to the screen.
    tap(screen->getMenuItem(1));
    EXPECT_EQ(screen->getShownPart(), 0);
    EXPECT_TRUE(screen->getButton("btnUpgrade")->isEnabled()) << "part 0 is worn";
}

TEST_F(EquipmentSceneTest, PartTabsSwitchThePieceAndLightTheirCaption) {
    EquipmentScene* screen = showEquipment();
    // Item and part numbers differ: item 1 selects part 0 and item 0 selects part 1. The order
    // starts away from the opening part and comes back to it last, so each tap is a real change.
    const struct {
        int item;
        int part;
        const char* lit;
        const char* name;
    } cases[] = {{1, 0, "menuItemEquipment1", "Iron Sword"},
                 {2, 2, "menuItemEquipment2", "Iron Amulet"},
                 {0, 1, "menuItemEquipment0", "Iron Mail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        tap(screen->getMenuItem(c.item));
        // Comparing the whole list also proves that one tap plays the sound once.
        EXPECT_EQ(takeEffects(), std::vector<std::string>{EquipmentScene::kTabSound});
        EXPECT_EQ(screen->getShownPart(), c.part);
        EXPECT_EQ(caption(screen, "name"), c.name);
        for (int other = 0; other < 3; ++other) {
            std::string member = "menuItemEquipment" + std::to_string(other);
            EXPECT_EQ(screen->getCaption(member)->getOpacity(), member == c.lit ? 255 : 120) << member;
            EXPECT_EQ(screen->getMenuItem(other)->isSelected(), other == c.item) << other;
        }
    }
}

TEST_F(EquipmentSceneTest, TabButtonsShowTheirPanels) {
    EquipmentScene* screen = showEquipment();
    // The sockets column is true for tab 3 as well as tab 4, since the equipment and socket tabs
    // share that picture. Ending on tab 3 checks that what the crafting tab hid comes back.
    const struct {
        int tab;
        bool equipment;
        bool sockets;
        bool crafting;
    } cases[] = {{4, false, true, false}, {5, false, false, true}, {3, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        tap(screen->getMenuItem(c.tab));
        EXPECT_EQ(screen->getShownTab(), c.tab);
        EXPECT_EQ(shown(screen, "name"), c.equipment);
        EXPECT_EQ(screen->getButton("btnUpgrade")->isEnabled(), c.equipment);
        EXPECT_EQ(shown(screen, "btnEffect"), !c.equipment);
        EXPECT_EQ(shown(screen, "common"), c.sockets);
        EXPECT_EQ(shown(screen, "sprGemCrtBack"), c.crafting);
        EXPECT_EQ(screen->getMenuItem(0)->isVisible(), !c.crafting) << "part tabs";
        EXPECT_EQ(screen->getMenuItem(6)->isEnabled(), c.crafting) << "crafting gem tabs";
        // Entering the crafting tab must also leave its first gem tab selected.
        if (c.crafting) {
            EXPECT_TRUE(screen->getMenuItem(6)->isSelected());
        }
        EXPECT_EQ(screen->getCaption("menuItemEffect" + std::to_string(c.tab))->getOpacity(), 255);
    }
    // Checked after returning to the equipment tab: showing the panel's members again must not
    // light a glow that the piece's grade does not have.
    EXPECT_FALSE(screen->getMember("iconColor")->isVisible()) << "grade 1 has no glow";
}

TEST_F(EquipmentSceneTest, ATabWithAPopupUpOnlyClosesIt) {
    EquipmentScene* screen = showEquipment();
    tap(screen->getMenuItem(4));
    tap(screen->getButton("btnEffect"));
    ASSERT_TRUE(screen->getEffectPopup());
    // The first tap is used up by closing the popup, and a second tap on the same item is needed
    // to change tabs.
    tap(screen->getMenuItem(5));
    EXPECT_FALSE(screen->getEffectPopup());
    EXPECT_EQ(screen->getShownTab(), 4) << "the tab did not change";
    tap(screen->getMenuItem(5));
    EXPECT_EQ(screen->getShownTab(), 5);
}

TEST_F(EquipmentSceneTest, AMaterialTileOpensTheTooltipAtTheMiddleAndAnEmptyTileNone) {
    EquipmentScene* screen = showEquipment();
    tap(screen->getSmithingTile(0));
    ItemTips* tips = screen->getItemTips();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getParent(), screen);
    EXPECT_EQ(tips->getPosition(), Point(480, 320));
    // The close is triggered directly on the tooltip. The screen has to let go of its pointer
    // then, or it would keep one to a tooltip that is gone.
    tips->onItemTipsClosed();
    EXPECT_FALSE(screen->getItemTips()) << "the closing tooltip's event drops the screen's reference";
    tap(screen->getSmithingTile(2));
    EXPECT_FALSE(screen->getItemTips()) << "tile 3 shows nothing at grade 1";
}

TEST_F(EquipmentSceneTest, TheTutorialMovesOnAtItsSteps) {
    // A part of -1 means a plain refresh without a tap; otherwise the value is the menu item to
    // tap. At step 72 item 2 moves on to 73, while item 1 leaves the step at 72.
    const struct {
        int step;
        int part;
        int next;
    } cases[] = {{43, -1, 44}, {71, -1, 72}, {82, -1, 83}, {72, 2, 73}, {72, 1, 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EquipmentScene* screen = showEquipment();
        // The step is set once the screen is up, so that the refresh or tap below is what moves it
        // and not the opening.
        Tutorial::setTutorialStep(c.step, true);
        if (c.part < 0) {
            screen->updateItemInfo();
        } else {
            tap(screen->getMenuItem(c.part));
        }
        EXPECT_EQ(Tutorial::getTutorialStep(), c.next);
        // Back to the fixture's neutral step, so the next pass opens its screen without a tutorial
        // move.
        Tutorial::setTutorialStep(100, true);
    }
}

TEST_F(EquipmentSceneTest, LevelUpAnswersApplyOnlyOnSuccess) {
    // Refusals and unknown results carry a level or gold where possible, to show that those values
    // are ignored. On success each value is applied on its own: without a level the gold still
    // becomes 4800, and without gold the level still becomes 2.
    const struct {
        const char* name;
        std::string body;
        int level;
        int gold;
        std::string box;
    } cases[] = {
        {"success", upAnswer("<result>0</result><part>1</part><level>2</level><gold>4900</gold>"), 2, 4900,
         ""},
        {"refused 1", upAnswer("<result>1</result><part>1</part><level>2</level>"), 1, kGold,
         text("EquipmentUpdateError1")},
        {"refused 2", upAnswer("<result>2</result>"), 1, kGold, text("EquipmentUpdateError2")},
        {"refused 3", upAnswer("<result>3</result>"), 1, kGold, text("EquipmentUpdateError3")},
        {"other result", upAnswer("<result>4</result><level>9</level><gold>1</gold>"), 1, kGold, ""},
        {"no result", upAnswer("<part>1</part><level>9</level><gold>1</gold>"), 1, kGold, ""},
        {"no level", upAnswer("<result>0</result><part>1</part><gold>4800</gold>"), 1, 4800, ""},
        {"no gold", upAnswer("<result>0</result><part>1</part><level>2</level>"), 2, kGold, ""},
        {"not XML", "<html", 1, kGold, text("TransferringError1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases change the level and the gold, so both are put back before the screen is
        // built from them.
        piece(1).upgrade(&hero(), 1);
        hero().m_money = kGold;
        EquipmentScene* screen = showEquipment();
        // A new server for each case keeps the previous case's answer from being used again.
        fresh().addAnswer(levelUpUrl(), c.body);
        tap(screen->getButton("btnUpgrade"));
        // The overlay covers the time between the tap and the answer, which arrives in the next
        // frame. It must come down for refusals and unreadable answers too, or the player would be
        // stuck.
        EXPECT_TRUE(overlayOpen());
        frames(1);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(piece(1).m_level, c.level);
        EXPECT_EQ(hero().m_money, c.gold);
        EXPECT_EQ(caption(screen, "lv"), std::to_string(c.level));
        std::vector<std::string> texts = boxTexts();
        EXPECT_EQ(texts.empty() ? "" : texts.back(), c.box);
        // Boxes are removed so that a leftover message is not taken for the next case's.
        for (MessageBox2* box : boxes()) box->removeFromParentAndCleanup(true);
    }
}

TEST_F(EquipmentSceneTest, ALevelUpFloatsItsTextUpAndAway) {
    EquipmentScene* screen = showEquipment();
    web().addAnswer(levelUpUrl(),
                    upAnswer("<result>0</result><part>1</part><level>2</level><gold>4900</gold>"));
    tap(screen->getButton("btnUpgrade"));
    frames(1);
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{EquipmentScene::kButtonSound, EquipmentScene::kUpgradeSound}));
    LabelBMFont* label = floatingLabel(screen, text("EquipmentUp"));
    ASSERT_TRUE(label);
    // The last check asks the label for its parent after the screen has dropped it, so the test
    // holds a reference of its own to keep it alive.
    RefPtr<LabelBMFont> keep(label);
    // Placed at the socket panel's picture; its first frame has run with
    // the answer's.
    const Point start = screen->getMember("common")->getPosition();
    // The rise is 50 units over 30 frames, so one frame brings 50 / 30, about 1.67.
    EXPECT_NEAR(label->getPosition().y, start.y + 50.0f / 30, 0.01);
    EXPECT_EQ(label->getColor(), (Color3B{255, 255, 0}));
    // With the frame already run this makes 30, the end of the first stage: 50 units up and still
    // fully opaque.
    frames(29);
    EXPECT_NEAR(label->getPosition().y, start.y + 50, 0.01);
    EXPECT_EQ(label->getOpacity(), 255);
    // The second stage takes 18 frames, rising another 30 units to 80 while the opacity falls from
    // 255 to 0. One more frame removes the label.
    frames(18);
    EXPECT_NEAR(label->getPosition().y, start.y + 80, 0.01);
    EXPECT_EQ(label->getOpacity(), 0);
    frames(1);
    EXPECT_FALSE(label->getParent());
}

TEST_F(EquipmentSceneTest, SmithingRaisesTheGradeAndTakesTheNewGradesMaterials) {
    // More than enough is held, so the remainders show the exact amounts taken: 12 - 10 leaves 2
    // and 3 - 2 leaves 1.
    setBag({{5, 12}, {6, 3}});
    piece(1).smithing(&hero(), 2);
    EquipmentScene* screen = showEquipment();
    // The answer carries a level of 7 next to the new grade, to prove that smithing reads the
    // power and leaves the level alone.
    web().addAnswer(smithingUrl(),
                    upAnswer("<result>0</result><part>1</part><level>7</level><power>3</power>"));
    tap(screen->getButton("btnSmithing"));
    frames(1);
    EXPECT_EQ(piece(1).m_power, 3);
    EXPECT_EQ(piece(1).m_level, 1) << "the level is not the smithing's";
    EXPECT_EQ(hero().m_items->findItemNum(5), 2) << "grade 3 takes 10 ore";
    EXPECT_EQ(hero().m_items->findItemNum(6), 1) << "and 2 crystals";
    EXPECT_EQ(caption(screen, "name"), "Mithril Mail");
    EXPECT_TRUE(floatingLabel(screen, text("EquipmentUp2")));

    // None of these may change the grade, so the cases share one screen and expect grade 3
    // throughout. The last one reports success without a power, which changes nothing and shows no
    // box.
    const struct {
        std::string body;
        std::string box;
    } refusals[] = {{upAnswer("<result>1</result><power>4</power>"), text("EquipmentSmithingError1")},
                    {upAnswer("<result>2</result>"), text("EquipmentSmithingError2")},
                    {upAnswer("<result>3</result>"), text("EquipmentSmithingError3")},
                    {upAnswer("<result>0</result><part>1</part>"), ""}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.body);
        fresh().addAnswer(smithingUrl(), r.body);
        tap(screen->getButton("btnSmithing"));
        frames(1);
        EXPECT_EQ(piece(1).m_power, 3);
        std::vector<std::string> texts = boxTexts();
        EXPECT_EQ(texts.empty() ? "" : texts.back(), r.box);
        for (MessageBox2* box : boxes()) box->removeFromParentAndCleanup(true);
    }
}

TEST_F(EquipmentSceneTest, TheBackKeyAsksToLeaveTheGameAndKeepsTheScreen) {
    EquipmentScene* screen = showEquipment();
    screen->keyBackClicked();
    // A frame runs before the check, so a scene change caused by the key would have shown by now.
    frames(1);
    EXPECT_EQ(running<EquipmentScene>(), screen);
    EXPECT_TRUE(ExitBox::getExitBox());
}
