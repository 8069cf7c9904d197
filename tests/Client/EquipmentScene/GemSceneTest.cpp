// The crafting screen: the list of every item with a recipe, the detail
// panel of the chosen item, its materials and their remedy, and crafting.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/GemScene/GemMaterials.h"
#include "Client/GemScene/GemScene.h"
#include "Client/GemScene/GemSingle.h"
#include "Client/GemScene/GemView.h"
#include "EquipmentTest.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kItemService = "ItemService.asmx";

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A member that is absent or of another type gives "?", so a wrong name shows up as a failed
// comparison and not as a null access. ttfText() does the same for the other label class.
std::string bmText(GemScene* screen, const char* member) {
    auto* label = dynamic_cast<LabelBMFont*>(screen->getMember(member));
    return label ? label->getString() : "?";
}

std::string ttfText(GemScene* screen, const char* member) {
    auto* label = dynamic_cast<LabelTTF*>(screen->getMember(member));
    return label ? label->getString() : "?";
}

ControlButton* button(GemScene* screen, const char* member) {
    return dynamic_cast<ControlButton*>(screen->getMember(member));
}

std::string composeAnswer(const std::string& children) {
    return "<ComposeItemResult>" + children + "</ComposeItemResult>";
}

}  // namespace

class GemSceneTest : public EquipmentTest {
protected:
    // Extra recipes, kept alive for the test.
    void addRecipes(int first, int count) {
        // Each recipe needs one piece of item 5. LinkEndChild takes over the element it is given,
        // so nothing is deleted here: m_extra owns the whole tree, and s_itemRes gets bare
        // pointers into it.
        for (int id = first; id < first + count; ++id) {
            auto* item = new TiXmlElement("item");
            item->SetAttribute("id", id);
            item->SetAttribute("name", "Recipe " + std::to_string(id));
            item->SetAttribute("star", 2);
            auto* materials = new TiXmlElement("materials");
            auto* material = new TiXmlElement("material");
            material->SetAttribute("id", 5);
            material->SetAttribute("num", 1);
            materials->LinkEndChild(material);
            item->LinkEndChild(materials);
            GameRes::s_itemRes[id] = m_extra.LinkEndChild(item)->ToElement();
        }
    }
    std::string buyUrl() const { return gameUrl("buyItem", kItemService); }
    std::string composeUrl() const { return gameUrl("composeItem", kItemService); }
    // The screen with the prices of Ruby's ore (2 diamonds) and crystal (15).
    GemScene* showPriced() {
        // The prices have to be scripted before the screen opens, because opening it already asks
        // for products 7 and 8. The frame afterwards delivers both answers, and the remedy then
        // has its total.
        fresh();
        answerPrice(7, 2);
        answerPrice(8, 15);
        GemScene* screen = showGems();
        frames(1);
        return screen;
    }

    TiXmlElement m_extra{"items"};
};

// The rows go down in steps of 79 from y = 400, so the third lies at 242. An empty bag leaves both
// materials of the ruby short, at 0/3 and 0/1.
TEST_F(GemSceneTest, OpensWithTheRecipesListedAndTheRubyChosen) {
    GemScene* screen = showGems();
    ASSERT_TRUE(screen);
    const auto& rows = screen->getView()->getRows();
    ASSERT_EQ(rows.size(), 5u) << "the five gems have recipes";
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getItemId(), 1001 + static_cast<int>(i));
        EXPECT_EQ(rows[i]->getPosition(), Point(137, 400 - 79 * static_cast<float>(i))) << i;
    }
    EXPECT_EQ(rows[2]->getNameLabel()->getColor(), (Color3B{28, 134, 238}));
    EXPECT_EQ(screen->getScrollView()->getContentSize().height, 475);
    EXPECT_EQ(screen->getSelectedId(), 1001);
    EXPECT_EQ(bmText(screen, "gemName"), "Ruby");
    EXPECT_EQ(bmText(screen, "gemCost"), "100");
    EXPECT_EQ(bmText(screen, "labBMGem1"), text("Gem1"));
    EXPECT_EQ(bmText(screen, "labBMBtnGem3"), text("MaterialRemedy2"));
    EXPECT_EQ(ttfText(screen, "gemDiamond"), std::to_string(kDiamonds));
    EXPECT_EQ(screen->getMaterialTile(0)->getNum()->getString(), "0/3");
    EXPECT_EQ(screen->getMaterialTile(1)->getNum()->getString(), "0/1");
    EXPECT_EQ(screen->getMaterialTile(1)->getNum()->getColor(), (Color3B{255, 0, 0}));
    EXPECT_TRUE(screen->getMaterialTile(1)->getIconFrame()->isFrameDisplayed(findFrame("n_daojukuang2.png")));
    for (int tile = 2; tile < GemScene::kMaterialTiles; ++tile)
        EXPECT_FALSE(screen->getMaterialTile(tile)->getNum()->isVisible()) << tile;
    // Opening asks for the price of both missing materials, product 7 for item 5 and product 8 for
    // item 6.
    EXPECT_EQ(bodiesOf("getShopItemData", kItemService),
              (std::vector<std::string>{"uid=u7&productid=7", "uid=u7&productid=8"}));
}

// Ids 20 and 21 sort before the gems, which pushes 1001 to the third row. The top row keeps its
// distance of 75 from the upper edge: 475 - 75 = 400 with five rows, 554 - 75 = 479 with seven.
// The last row then sits at 479 - 6 * 79 = 5, and a tap there must leave the selection alone.
TEST_F(GemSceneTest, SevenRecipesMakeALongerListAndRowsOutOfViewTakeNoTap) {
    addRecipes(20, 2);
    GemScene* screen = showGems();
    const auto& rows = screen->getView()->getRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(screen->getScrollView()->getContentSize().height, 554);
    EXPECT_EQ(rows[0]->getItemId(), 20) << "ascending item id";
    EXPECT_EQ(rows[0]->getPosition(), Point(137, 479));
    tap(rows[1].get());
    EXPECT_EQ(screen->getSelectedId(), 21);
    EXPECT_EQ(takeEffects().front(), GemSingle::kTapSound);
    tap(rows[6].get());
    EXPECT_EQ(screen->getSelectedId(), 21) << "the last row lies below the list's view";
}

TEST_F(GemSceneTest, TheRemedyPricesTheMissingMaterialsAndStaysOffWhenNoneIsMissing) {
    GemScene* screen = showPriced();
    EXPECT_EQ(bmText(screen, "labBMBtnGem2"), "21") << "2 x 3 + 15 x 1";
    EXPECT_TRUE(button(screen, "btnGem2")->isEnabled());
    EXPECT_TRUE(screen->getMember("sprBtnGem1")->isVisible());

    // Exactly the needed amounts, 3 and 1, already count as nothing missing. The panel learns of
    // the new bag through the selection that follows.
    setBag({{5, 3}, {6, 1}});
    screen->selectGemSingle(1001, "");
    frames(1);
    EXPECT_EQ(bmText(screen, "labBMBtnGem2"), "");
    EXPECT_FALSE(button(screen, "btnGem2")->isEnabled());
    EXPECT_FALSE(screen->getMember("sprBtnGem1")->isVisible());
    EXPECT_EQ(screen->getMaterialTile(0)->getMask()->getOpacity(), 0);
}

// A material of gem 1002 has no product to buy, so the remedy disappears with its price and
// captions. When nothing is missing, by contrast, the button stays and is merely disabled.
TEST_F(GemSceneTest, AMaterialWithoutAProductHidesTheRemedy) {
    GemScene* screen = showGems();
    screen->selectGemSingle(1002, "");
    for (const char* member : {"btnGem2", "labBMBtnGem2", "labBMBtnGem3", "sprBtnGem1"})
        EXPECT_FALSE(screen->getMember(member)->isVisible()) << member;
}

// One confirmation sends a purchase for each missing material, with the missing count as num. The
// answers are used in the order they were added: 6 diamonds for the ore leave 294, and 15 for the
// crystal leave 279. The second answer's bag holds both materials, so the panel ends at 1/1.
TEST_F(GemSceneTest, APurchasedRemedyRefreshesThePanelOnceEveryPurchaseHasCome) {
    GemScene* screen = showPriced();
    server().addAnswer(buyUrl(), buyAnswer(0, 4000, 294, bagDocument({{5, 3}})));
    server().addAnswer(buyUrl(), buyAnswer(0, 4000, 279, bagDocument({{5, 3}, {6, 1}})));
    tap(button(screen, "btnGem2"));
    confirm();
    EXPECT_EQ(bodiesOf("buyItem", kItemService),
              (std::vector<std::string>{"uid=u7&productid=7&num=3", "uid=u7&productid=8&num=1"}));
    // Calls the confirmation's handler again while both purchases are still waiting for their
    // answers.
    screen->onMessageRemedy();
    EXPECT_EQ(bodiesOf("buyItem", kItemService).size(), 2u) << "a second confirmation buys nothing more";
    frames(1);
    EXPECT_EQ(m_diamondTotals, (std::vector<int>{294, 279}));
    EXPECT_EQ(ttfText(screen, "gemDiamond"), "279");
    EXPECT_EQ(ttfText(screen, "gemGold"), "4000");
    EXPECT_EQ(screen->getMaterialTile(1)->getNum()->getString(), "1/1");
}

// The first purchase succeeds and the second answer cannot be parsed. The hero keeps the result of
// the first, but the panel waits for both, so it still reads 0/3 with three pieces of ore in the
// bag, and the remedy stays disabled.
TEST_F(GemSceneTest, AFailedPurchaseLeavesThePanelAndTheRemedyAsTheyWere) {
    GemScene* screen = showPriced();
    server().addAnswer(buyUrl(), buyAnswer(0, 4000, 294, bagDocument({{5, 3}})));
    server().addAnswer(buyUrl(), "<html");
    tap(button(screen, "btnGem2"));
    confirm();
    frames(1);
    EXPECT_EQ(hero().m_diamond, 294) << "the answered purchase stays applied";
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("TransferringError1")});
    EXPECT_EQ(screen->getMaterialTile(0)->getNum()->getString(), "0/3") << "not refreshed";
    EXPECT_FALSE(button(screen, "btnGem2")->isEnabled());
    // Selecting the gem again reads the bag, which gives 3/3. The crystal is still missing, so the
    // remedy can be used again.
    screen->selectGemSingle(1001, "");
    frames(1);
    EXPECT_EQ(screen->getMaterialTile(0)->getNum()->getString(), "3/3");
    EXPECT_TRUE(button(screen, "btnGem2")->isEnabled()) << "the next selection starts afresh";
}

// Without a GUID the panel shows the item's description; with one it lists the effects of that bag
// entry. They come in ascending effect id, Might (1) before Vitality (2), although the test names
// them the other way round, and the last line ends with \r\n too.
TEST_F(GemSceneTest, ABagEntryOfTheGuidListsItsGemEffects) {
    auto ruby = std::make_shared<Item>();
    ruby->m_itemIndex = 1001;
    ruby->m_GUID = "r1";
    ruby->m_count = 1;
    ruby->m_gemEffects = {{2, 7}, {1, 5}};
    hero().m_items->addItem(ruby);
    GemScene* screen = showGems();
    EXPECT_EQ(ttfText(screen, "gemIntro"), "A ruby to socket into equipment.");
    screen->selectGemSingle(1001, "r1");
    EXPECT_EQ(ttfText(screen, "gemIntro"), "Might+5\r\nVitality+7\r\n");
}

// Two of the failing answers carry a gold value of 1, which would show at once if it were applied
// without result 0. An answer without a result leaves no message, and one that is not XML counts
// as a transfer error.
TEST_F(GemSceneTest, CraftAnswersApplyOnlyOnSuccess) {
    const struct {
        const char* name;
        std::string body;
        int gold;
        std::string box;
        bool celebrated;
    } cases[] = {
        {"crafted",
         composeAnswer("<result>0</result><gold>4900</gold><diamond>300</diamond><item>" +
                       bagDocument({{6, 4}}) + "</item><itemGUID>r9</itemGUID>"),
         4900, "", true},
        {"refused 1", composeAnswer("<result>1</result><gold>1</gold>"), kGold, text("ComposeItemError1"),
         false},
        {"refused 2", composeAnswer("<result>2</result>"), kGold, text("ComposeItemError2"), false},
        {"refused 3", composeAnswer("<result>3</result>"), kGold, text("ComposeItemError3"), false},
        {"no result", composeAnswer("<gold>1</gold>"), kGold, "", false},
        {"not XML", "<html", kGold, text("TransferringError1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The crafted case leaves 4900 behind, so the gold is set back before the next screen is
        // opened.
        hero().m_money = kGold;
        fresh();
        GemScene* screen = showGems();
        server().addAnswer(composeUrl(), c.body);
        tap(button(screen, "btnGem1"));
        EXPECT_EQ(bodiesOf("composeItem", kItemService), std::vector<std::string>{"uid=u7&itemID=1001"});
        // The overlay is up from the tap until the answer has been handled, one frame later.
        EXPECT_TRUE(overlayOpen());
        frames(1);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(hero().m_money, c.gold);
        EXPECT_EQ(ttfText(screen, "gemGold"), std::to_string(c.gold));
        std::vector<std::string> texts = boxTexts();
        EXPECT_EQ(texts.empty() ? "" : texts.back(), c.box);
        bool celebrated = false;
        for (Node* child : screen->getChildren()) {
            auto* label = dynamic_cast<LabelBMFont*>(child);
            if (label && label->getString() == text("ComposeItem")) {
                celebrated = true;
                EXPECT_NEAR(label->getPosition().x, 480, 0.01);
            }
        }
        EXPECT_EQ(celebrated, c.celebrated);
        for (MessageBox2* box : boxes()) box->removeFromParentAndCleanup(true);
    }
    // The bag is not reset between the cases, so the 4 pieces from the first answer also show that
    // the five failing ones left it alone.
    EXPECT_EQ(hero().m_items->findItemNum(6), 4) << "the crafted answer's bag";
}

TEST_F(GemSceneTest, AMaterialTileOpensTheTooltipThatTheScreenDoesNotKeep) {
    GemScene* screen = showGems();
    tap(screen->getMaterialTile(0));
    ItemTips* tips = nullptr;
    // The tooltip is reachable just as a child of the screen, so it is picked out of the children
    // by its type.
    for (Node* child : screen->getChildren()) {
        if (auto* found = dynamic_cast<ItemTips*>(child)) tips = found;
    }
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getPosition(), Point(480, 320));
}
