// Selling and using the selected item, with their answers.
#include <gtest/gtest.h>

#include "BagTest.h"
#include "Battle/Role.h"
#include "Client/CommonUI/FloatingGainText.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"

using namespace engine;

namespace {

// Sells and uses a single selected item and follows the request, its answer and the change in the
// player's records. Each test puts one entry into the bag and opens its panel, sets up the
// server's answer, taps a button and runs frames until the answer has been handled. Requests are
// checked right after the tap and results after the frames. Balances and items come from the
// answer, and a value that the answer lacks keeps what it had. The requests already sent add up
// within a test, so loops compare only the latest one.
class BagSellUseTest : public BagTest {
protected:
    // The bag with the item alone in it, its panel open; a GUID makes it an
    // entry of its own.
    ItemScene* selectOnly(int index, int count, const std::string& guid = "") {
        // Replaces whatever an earlier case left, so the item is sure to sit on tile 1. The list
        // has to be ready before the bag is shown, since the tiles are filled from it.
        hero().m_items = std::make_shared<ItemManager>();
        if (guid.empty()) {
            give(index, count);
        } else {
            // The helper for plain items takes only an index and a count, so an entry with a GUID
            // is put together by hand.
            auto item = std::make_shared<Item>();
            item->m_itemIndex = index;
            item->m_GUID = guid;
            item->m_count = count;
            hero().m_items->addItem(item);
        }
        ItemScene* bag = showBag();
        tapTile(bag, 1);
        // The sound of the tap on the tile is dropped here, so tests see only what their own taps
        // cause.
        takeEffects();
        return bag;
    }
    // The floating texts on the bag.
    static std::vector<std::string> notices(ItemScene* bag) {
        std::vector<std::string> found;
        for (Node* child : bag->getChildren()) {
            auto* label = dynamic_cast<LabelBMFont*>(child);
            // The notice has no accessor of its own. It is found among the bag's children by its
            // label type together with its drawing order.
            if (label && label->getZOrder() == FloatingGainText::kZOrder) found.push_back(label->getString());
        }
        return found;
    }
    void closeBag() {
        Director::getInstance()->popScene();
        frames(1);
    }
};

TEST_F(BagSellUseTest, SellingAsksFirstFromStarThreeAndSendsTheWholeEntry) {
    struct Case {
        const char* name;
        int index;
        int count;
        std::string guid;
        bool asks;
        std::string body;
    };
    // The price sent is that of one piece, 30 for three of item 6, not the total of 90. The GUID
    // in the last row contains & and =; sent as it is, it would add a second uid field to the
    // body.
    const Case cases[] = {
        {"star 2 sells at once", 6, 3, "", false, "uid=u9&itemid=6&num=3&price=30&itemGUID="},
        {"star 3 asks", 13, 2, "", true, "uid=u9&itemid=13&num=2&price=200&itemGUID="},
        {"a GUID goes back encoded", 6, 1, "a&uid=x", false,
         "uid=u9&itemid=6&num=1&price=30&itemGUID=a%26uid%3Dx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemScene* bag = selectOnly(c.index, c.count, c.guid);
        // Remembers how many sales were sent before this case. A question must leave the number as
        // it is until OK is tapped, and the sale then adds exactly one.
        size_t sent = bodiesOf("sellItem").size();
        tap(bag->getSellButton());
        if (c.asks) {
            EXPECT_EQ(bodiesOf("sellItem").size(), sent);
            EXPECT_EQ(confirmationTexts(), (std::vector<std::string>{text("ItemSellCheck1")}));
            tap(confirmations().back()->getOkButton());
        }
        std::vector<std::string> bodies = bodiesOf("sellItem");
        ASSERT_EQ(bodies.size(), sent + 1);
        EXPECT_EQ(bodies.back(), c.body);
        // No frame has run since the tap, so the answer is still awaited and the overlay is up.
        EXPECT_TRUE(overlayOpen());
        closeBag();
    }
}

TEST_F(BagSellUseTest, AnItemNotForSaleSaysSoAndSendsNothing) {
    ItemScene* bag = selectOnly(3, 1);
    // The panel hides the sell button for such an item, so the handler is called directly to reach
    // its own check.
    bag->onItemSell(nullptr);
    frames(1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{text("SellItemError1")}));
    EXPECT_TRUE(bodiesOf("sellItem").empty());
}

TEST_F(BagSellUseTest, ASaleUpdatesBalancesAndBagAndHidesThePanel) {
    ItemScene* bag = selectOnly(6, 3);
    answerWith("sellItem", answer("sellItem.xml"));
    tap(bag->getSellButton());
    frames(2);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound, ItemScene::kCoinsSound}));
    EXPECT_EQ(hero().m_money, 1060);
    EXPECT_EQ(bag->getGoldLabel()->getString(), "1060");
    // The bag is replaced by the one in the answer, not just reduced by what was sold: item 6 is
    // gone and four of item 5 are there, which this test never gave.
    EXPECT_EQ(hero().m_items->findItemNum(6), 0);
    EXPECT_EQ(hero().m_items->findItemNum(5), 4);
    EXPECT_EQ(bag->getTile(1)->getItemSingleId(), 5);
    EXPECT_FALSE(bag->getItemName()->isVisible());
    // Index 0 means nothing is selected, so no operation is left pointing at the sold entry.
    EXPECT_EQ(bag->getSelection().index, 0);
    EXPECT_FALSE(overlayOpen());
}

TEST_F(BagSellUseTest, OtherSaleAnswersChangeNothing) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> boxes;
    };
    // Success has to be stated by the right kind of answer. Anything else that parses is ignored
    // without a message, and the panel stays open so that the sale can be tried again.
    const Case cases[] = {
        {"refused", answer("sellItem-refused.xml"), {}},
        {"another result", answer("sellItem-other-root.xml"), {}},
        {"no result element", answer("root-only.xml"), {}},
        {"not XML", answer("html.txt"), {text("TransferringError1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ItemScene* bag = selectOnly(6, 3);
        answerWith("sellItem", c.document);
        tap(bag->getSellButton());
        frames(2);
        EXPECT_EQ(hero().m_money, kGold);
        EXPECT_EQ(hero().m_items->findItemNum(6), 3);
        EXPECT_TRUE(bag->getItemName()->isVisible());
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        closeBag();
    }
}

TEST_F(BagSellUseTest, UsingAnItemSendsItsIndexAndShowsWhatItGave) {
    struct Case {
        int index;
        std::string notice;
    };
    // The same bare answer serves all of these, so both the wording and the amount come from the
    // item used and not from the server.
    const Case cases[] = {
        {1, text("UtilizeItem1") + "20"}, {3, text("UtilizeItem2") + "5"},  {2, text("UtilizeItem3") + "5"},
        {11, text("UtilizeItem4") + "3"}, {4, text("UtilizeItem5") + "1"},  {7, text("UtilizeItem6") + "10"},
        {8, text("UtilizeItem7") + "5"},  {12, text("UtilizeItem8") + "7"},
    };
    // Set up once, ahead of the loop; the answer serves every request that follows.
    answerWith("utilizeItem", answer("utilizeItem-bare.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ItemScene* bag = selectOnly(c.index, 1);
        tap(bag->getUseButton());
        EXPECT_EQ(bodiesOf("utilizeItem").back(), "uid=u9&itemid=" + std::to_string(c.index));
        EXPECT_TRUE(overlayOpen());
        frames(1);
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound, ItemScene::kUsedSound}));
        EXPECT_EQ(notices(bag), (std::vector<std::string>{c.notice}));
        EXPECT_FALSE(bag->getItemName()->isVisible());
        closeBag();
    }
}

TEST_F(BagSellUseTest, TheNoticeFloatsUpAndGoes) {
    ItemScene* bag = selectOnly(1, 1);
    answerWith("utilizeItem", answer("utilizeItem-bare.xml"));
    tap(bag->getUseButton());
    frames(1);
    LabelBMFont* notice = nullptr;
    for (Node* child : bag->getChildren()) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        if (label && label->getZOrder() == FloatingGainText::kZOrder) notice = label;
    }
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getScale(), 1.5f);
    EXPECT_EQ(notice->getColor(), (Color3B{255, 255, 0}));
    // It took its first step in the frame it appeared.
    EXPECT_EQ(notice->getPosition().x, 480);
    // The notice climbs 50 units in 30 frames, about 1.67 a frame, starting from 320.
    EXPECT_NEAR(notice->getPosition().y, 320 + 50.0 / 30, 0.01);
    // Keeps the label alive after the bag lets go of it. Without this reference the last checks
    // would read a destroyed object.
    RefPtr<LabelBMFont> held(notice);
    // Together with the first frame this makes 30, so the notice stands at 320 + 50 = 370, still
    // fully opaque.
    frames(29);
    EXPECT_NEAR(notice->getPosition().y, 370, 0.01);
    EXPECT_EQ(notice->getOpacity(), 255);
    // After 47 frames it is still there. The 48th ends the 0.8 seconds, at 48 * 50 / 30 = 80 units
    // above the start, which is 400.
    frames(17);
    EXPECT_TRUE(notice->getParent());
    frames(1);
    EXPECT_NEAR(notice->getPosition().y, 400, 0.01);
    EXPECT_FALSE(notice->getParent()) << "removed after 0.8 s";
}

TEST_F(BagSellUseTest, AUseAppliesTheValuesItCarriesAndKeepsTheOthers) {
    struct Case {
        const char* name;
        std::string document;
        int energy, slots, reap, skillSix, cardBag, ore;
    };
    // The expected numbers are either those of the answer or the ones set before the use: 30, 40,
    // 3 and zeros. A value that is missing or not a number changes nothing. The place count may go
    // down, as 22 shows, and stops at 100 when 130 is sent.
    const Case cases[] = {
        {"every value", answer("utilizeItem.xml"), 45, 25, 7, 1, 5, 2},
        {"no values", answer("utilizeItem-bare.xml"), 30, 40, 3, 0, 0, 0},
        {"values that are no numbers, a broken bag", answer("utilizeItem-garbled.xml"), 30, 40, 3, 0, 0, 0},
        {"fewer places than before",
         "<UtilizeItemResult><result>0</result><bagSlot>22</bagSlot></UtilizeItemResult>", 30, 22, 3, 0, 0,
         0},
        {"more than a bag can have",
         "<UtilizeItemResult><result>0</result><bagSlot>130</bagSlot></UtilizeItemResult>", 30, 100, 3, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        hero().m_enegy = 30;
        // Needed before the next line, because setting the count only ever raises it. A case that
        // ended at 100 would otherwise keep 40 from taking effect.
        ItemScene::reset();
        ItemScene::setItemAvailableSlot(40);
        LevelSelectScene::setReapAmount(3);
        logic().setSkillSix(0);
        logic().setBagExtend(0);
        ItemScene* bag = selectOnly(1, 2);
        answerWith("utilizeItem", c.document);
        tap(bag->getUseButton());
        frames(2);
        EXPECT_EQ(hero().m_enegy, c.energy);
        EXPECT_EQ(ItemScene::getItemAvailableSlot(), c.slots);
        EXPECT_EQ(LevelSelectScene::getReapAmount(), c.reap);
        EXPECT_EQ(logic().getSkillSix(), c.skillSix);
        EXPECT_EQ(logic().getBagExtend(), c.cardBag);
        EXPECT_EQ(hero().m_items->findItemNum(5), c.ore);
        // The client does not take the used item away by itself. Without a readable bag in the
        // answer both pieces are still there; with one, the old contents are replaced.
        EXPECT_EQ(hero().m_items->findItemNum(1), c.ore ? 0 : 2) << "the bag as the answer has it, or kept";
        closeBag();
    }
}

TEST_F(BagSellUseTest, ABagExpansionAtAHundredPlacesSaysSoAndSendsNothing) {
    // At 100 places the bag cannot grow, so using item 3 is turned down before a request goes out
    // and the item is not spent.
    ItemScene::setItemAvailableSlot(100);
    ItemScene* bag = selectOnly(3, 1);
    tap(bag->getUseButton());
    frames(1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{text("UtilizeItemError2")}));
    EXPECT_TRUE(bodiesOf("utilizeItem").empty());
}

TEST_F(BagSellUseTest, AnswersAfterTheBagLeftUpdateTheRecordsOnly) {
    ItemScene* bag = selectOnly(6, 3);
    // Holding the answer lets the bag close first. The sale then has to be booked without a bag on
    // the screen, and the scene below it must stay the only one.
    server().holdAnswers(true);
    answerWith("sellItem", answer("sellItem.xml"));
    tap(bag->getSellButton());
    frames(1);
    closeBag();
    server().releaseAll();
    frames(1);
    EXPECT_EQ(hero().m_money, 1060);
    EXPECT_EQ(hero().m_items->findItemNum(5), 4);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

}  // namespace
