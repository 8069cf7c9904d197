// The gem crafting tab: the five gem tabs and their recipes, the craft
// request with the 60-gem limit, and the answer with the new gem's tips.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "GemTabTest.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Material ids count up from 1 with one piece of each, so a call with 8 asks for items 1 to 8. The
// recipe is entered both in the item document and in the lookup map s_itemRes.
void addRecipe(int id, int materials) {
    std::string xml = "<item id=\"" + std::to_string(id) + "\" name=\"Test Gem\" star=\"2\"><materials>";
    for (int m = 0; m < materials; ++m) xml += "<material id=\"" + std::to_string(m + 1) + "\" num=\"1\"/>";
    TiXmlDocument parsed;
    parsed.Parse((xml + "</materials></item>").c_str());
    // InsertEndChild stores a clone and returns it. The map must point at that clone, because the
    // element inside parsed is destroyed when this function returns.
    TiXmlNode* added = GameRes::doc_item.RootElement()->InsertEndChild(*parsed.RootElement());
    GameRes::s_itemRes[id] = added->ToElement();
}

// The altar counts as lit when its sprite uses the very texture object that the frame
// jm_jitanliang.png belongs to. The cast is unchecked, so the member has to be a Sprite.
bool altarLit(EquipmentScene* screen) {
    auto* altar = static_cast<Sprite*>(screen->getMember("sprGemCrtAltar"));
    return altar->getTexture() == findFrame("jm_jitanliang.png")->getTexture();
}

int shownMaterials(EquipmentScene* screen) {
    int shown = 0;
    for (int tile = 0; tile < EquipmentScene::kCraftingTiles; ++tile)
        shown += screen->getCraftingTile(tile)->getNum()->isVisible() ? 1 : 0;
    return shown;
}

}  // namespace

class GemCraftingTest : public GemTabTest {
protected:
    std::string url() const { return gameUrl("composeItem", "ItemService.asmx"); }
    std::vector<std::string> sent() const { return bodiesOf("composeItem", "ItemService.asmx"); }
};

TEST_F(GemCraftingTest, TheGemTabsShowTheirRecipes) {
    EquipmentScene* screen = showCraftingTab();
    EXPECT_EQ(screen->getCraftingGem(), 1001) << "tab 5 opens on the first gem";
    EXPECT_TRUE(screen->getMenuItem(6)->isSelected());
    EXPECT_EQ(screen->getCaption("lbbmGemCrtName")->getString(), "Ruby");
    // Tags 6 to 10 stand for gems 1001 to 1005, so tag 8 is 1003. The ruby's tab comes last
    // because it is already selected on opening; tapping it tells something once another tab was
    // chosen.
    const struct {
        int tag;
        int gem;
        const char* name;
        const char* cost;
    } cases[] = {{7, 1002, "Sapphire", "200"},
                 {8, 1003, "Emerald", "400"},
                 {9, 1004, "Topaz", "800"},
                 {10, 1005, "Onyx", "1600"},
                 {6, 1001, "Ruby", "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        tap(screen->getMenuItem(c.tag));
        EXPECT_EQ(takeEffects().front(), EquipmentScene::kTabSound);
        EXPECT_EQ(screen->getCraftingGem(), c.gem);
        EXPECT_EQ(screen->getCaption("lbbmGemCrtName")->getString(), c.name);
        EXPECT_EQ(screen->getCaption("lbbmGemCrtCost")->getString(), c.cost);
        for (int tag = 6; tag <= 10; ++tag)
            EXPECT_EQ(screen->getMenuItem(tag)->isSelected(), tag == c.tag) << tag;
        EXPECT_EQ(shownMaterials(screen), 2);
    }
}

// The ruby needs 3 of item 5 and 1 of item 6, and a tile reads held/needed. The bag starts with
// one piece of item 6 and an entry of item 5 that carries a GUID, so the tiles show 0/3 and 1/1.
// One short material is enough to keep the altar dark.
TEST_F(GemCraftingTest, MaterialsComeFromStackableEntriesAndLightTheAltarWhenAllAreHeld) {
    setBag({{6, 1}});
    hero().m_items->addItem(gem(5, "ore-with-guid", {}, 9));
    EquipmentScene* screen = showCraftingTab();
    EquipmentMaterials* ore = screen->getCraftingTile(0);
    EXPECT_EQ(ore->getItemId(), 5);
    EXPECT_EQ(ore->getNum()->getString(), "0/3") << "an entry with a GUID does not count";
    EXPECT_EQ(ore->getNum()->getColor(), EquipmentMaterials::kShortColour);
    EXPECT_EQ(screen->getCraftingTile(1)->getNum()->getString(), "1/1");
    EXPECT_FALSE(altarLit(screen));

    hero().m_items->addItem(5, 3);
    // Selecting the same gem again makes the panel read the bag anew. The tile is refilled in
    // place, which is why ore can still be used afterwards.
    screen->selectGem(1001, "");
    EXPECT_EQ(ore->getNum()->getString(), "3/3");
    EXPECT_TRUE(altarLit(screen));
}

TEST_F(GemCraftingTest, ARecipeShowsAtMostSixMaterialsAndNoneLightsTheAltar) {
    addRecipe(1060, 0);
    addRecipe(1061, 8);
    EquipmentScene* screen = showCraftingTab();
    // With no materials in the recipe nothing can be missing, so the altar lights.
    screen->selectGem(1060, "");
    EXPECT_EQ(shownMaterials(screen), 0);
    EXPECT_TRUE(altarLit(screen));
    screen->selectGem(1061, "");
    EXPECT_EQ(shownMaterials(screen), 6);
    // Tiles count from 0 and material ids from 1, so the last of the six tiles holds item 6, and
    // items 7 and 8 get no tile.
    EXPECT_EQ(screen->getCraftingTile(5)->getItemId(), 6);
    EXPECT_FALSE(altarLit(screen));
}

// What counts is the number of gems already in the bag: 59 still send a request, 60 are stopped
// with ComposeItemError4. The bag holds no materials in either round, so a lack of them does not
// keep the request from being sent.
TEST_F(GemCraftingTest, TheSixtiethGemIsRefusedBeforeSending) {
    const struct {
        int gems;
        bool sends;
    } cases[] = {{59, true}, {60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gems);
        fresh();
        setBag({});
        for (int n = 0; n < c.gems; ++n) bagGem(1001, "g" + std::to_string(n), {{1, 1}});
        EquipmentScene* screen = showCraftingTab();
        tap(screen->getButton("btnGemCrt"));
        EXPECT_EQ(takeEffects().front(), EquipmentScene::kButtonSound);
        if (c.sends) {
            EXPECT_EQ(sent(), std::vector<std::string>{"uid=u7&itemID=1001"});
            EXPECT_TRUE(overlayOpen());
            EXPECT_TRUE(boxTexts().empty());
        } else {
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(boxTexts(), std::vector<std::string>{text("ComposeItemError4")});
        }
        frames(2);
    }
}

// The tips need two things from the answer: the GUID of the new gem, and that gem lying on the
// page being shown. Here it lands on tile 1 of the first page.
TEST_F(GemCraftingTest, ACraftedGemOpensItsTipsOnThisPageAndCelebrates) {
    Tutorial::setTutorialStep(84, true);
    web().addAnswer(url(), answer("composeItem.xml"));
    EquipmentScene* screen = showCraftingTab();
    tap(screen->getButton("btnGemCrt"));
    frames(2);
    EXPECT_EQ(hero().m_money, 4900);
    EXPECT_EQ(screen->getCraftingTile(0)->getNum()->getString(), "2/3") << "the new held counts";
    EXPECT_EQ(screen->getGemTile(1)->getGemGUID(), "new-1");
    EquipmentGemTips* tips = screen->getGemTips();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getGemGUID(), "new-1");
    EXPECT_EQ(tips->getPart(), 0);
    bool celebrated = false;
    for (Node* child : screen->getChildren()) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        celebrated = celebrated || (label && label->getString() == text("ComposeItem"));
    }
    EXPECT_TRUE(celebrated);
    EXPECT_EQ(Tutorial::getTutorialStep(), 85);
    // The tutorial step is static and outlives the test, so it is moved to 100 for the tests that
    // follow.
    Tutorial::setTutorialStep(100, true);
}

// Each case takes away one of the two conditions for the tips: the first turns to page 2 although
// the answer has a GUID, the second stays on page 1 with an answer that has none.
TEST_F(GemCraftingTest, ACraftedGemOnAnotherPageOrWithoutGuidOpensNoTips) {
    const struct {
        const char* answerFile;
        int page;
    } cases[] = {{"composeItem.xml", 2}, {"composeItem-no-guid.xml", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerFile);
        fresh().addAnswer(url(), answer(c.answerFile));
        // The gem page belongs to the class and not to one screen. Without the reset, page 2 from
        // the first case would carry over into the second, which expects page 1.
        EquipmentScene::reset();
        EquipmentScene* screen = showCraftingTab();
        if (c.page == 2) tap(screen->getButton("equipmentGemPageRight"));
        tap(screen->getButton("btnGemCrt"));
        frames(2);
        EXPECT_FALSE(screen->getGemTips());
        EXPECT_EQ(EquipmentScene::getGemPage(), c.page) << "the page stays";
        EXPECT_EQ(hero().m_items->findItemNum(5), 2) << "the bag is the answer's";
    }
}

// The three refusals have a message each, an answer without a result is passed over in silence,
// and one that cannot be parsed counts as a transfer error. Gold and the single piece of item 5
// would differ if part of an answer were applied.
TEST_F(GemCraftingTest, RefusedAndUnreadableAnswersChangeNothing) {
    const struct {
        const char* answerFile;
        const char* box;
    } cases[] = {{"composeItem-refused-1.xml", "ComposeItemError1"},
                 {"composeItem-refused-2.xml", "ComposeItemError2"},
                 {"composeItem-refused-3.xml", "ComposeItemError3"},
                 {"composeItem-no-result.xml", nullptr},
                 {"replaceGem-garbled.xml", "TransferringError1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerFile);
        fresh().addAnswer(url(), answer(c.answerFile));
        setBag({{5, 1}});
        EquipmentScene* screen = showCraftingTab();
        tap(screen->getButton("btnGemCrt"));
        frames(2);
        EXPECT_EQ(boxTexts(), c.box ? std::vector<std::string>{text(c.box)} : std::vector<std::string>{});
        EXPECT_EQ(hero().m_money, kGold);
        EXPECT_EQ(hero().m_items->findItemNum(5), 1);
        EXPECT_FALSE(overlayOpen());
        // Boxes left open would show up in boxTexts() in the next round.
        for (MessageBox2* box : boxes()) box->removeFromParent();
    }
}
