// Opening boxes (with the room check), extracting item 7, and resetting
// or identifying a gem from the bag.
#include <gtest/gtest.h>

#include "BagTest.h"
#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// Cards made here differ in their slot alone, which is enough to fill the collection with distinct
// entries.
std::shared_ptr<CardData> ownedCard(int slot) {
    auto card = std::make_shared<CardData>();
    card->m_slot = slot;
    card->m_cardIndex = 2001;
    card->m_star = 1;
    card->m_level = 1;
    return card;
}

class BagBoxesTest : public BagTest {
protected:
    // A box of the test's own, id 50, with these "reward" elements.
    static void addBox(const std::string& rewards) {
        // The rewards go into the record as they are, so they must be well-formed XML elements.
        // The id stays 50 on each call, and tests that loop over cases rely on the newest record
        // being the one the bag uses.
        addItemRecord(
            R"(<item id="50" name="Test Box" icon="item/item_10.png" star="3" intro="A box." howtoget="Tests."><rewards>)" +
            rewards + "</rewards></item>");
    }

    // The box alone in a bag of `ordinary` ordinary entries, its panel open.
    ItemScene* selectBox(int box, int ordinary) {
        // A new item store drops what an earlier case gave the hero, so the counts of the cases do
        // not add up. The takeEffects call at the end throws away the sounds of opening and
        // selecting, leaving later checks with the sounds of their own taps.
        hero().m_items = std::make_shared<ItemManager>();
        give(box, 1);
        fillOrdinary(ordinary);
        ItemScene* bag = showBag();
        tapTile(bag, 1);
        takeEffects();
        return bag;
    }
    // Exactly this many cards in the collection.
    void holdCards(int count) {
        // The collection is emptied first, so the count is exact whatever was there before.
        // Removal takes the front card again and again because the list shrinks under the loop.
        const std::shared_ptr<CardManager>& cards = logic().GetCardManager();
        while (!cards->getCards().empty()) cards->MoveLocalCard(cards->getCards().front()->m_slot);
        for (int slot = 1; slot <= count; ++slot) cards->AddLocalCard(ownedCard(slot));
    }
    // Unlike holdCards this adds without clearing, so the tests call it after selectBox has given
    // the hero a new item store. The numbered guids keep the gems distinct.
    void holdGems(int count) {
        for (int gem = 0; gem < count; ++gem) giveGem(1001, "held-" + std::to_string(gem), {});
    }
    // Selects by item id and guid without tapping a tile, so the gem need not be in the bag. An
    // empty guid stands for a gem that is not yet identified.
    static void selectGem(ItemScene* bag, int index, const std::string& guid) {
        bag->selectItemSingle(
            ItemScene::Selection::fromTable(GameRes::resFindItemData(index), index, guid, 1));
    }
    void closeBag() {
        Director::getInstance()->popScene();
        frames(2);
    }
};

// The box holds one ordinary item, one gem and one card, so it needs one place of each kind. The
// refusal cases fill one store and leave the other two with room, which ties each message to its
// own store.
TEST_F(BagBoxesTest, ABoxOpensOnlyWhenBagCardsAndGemsHaveRoomForIt) {
    addBox(R"(<reward RewardType="3" RewardId="3"/><reward RewardType="3" RewardId="1002"/>)"
           R"(<reward RewardType="4"/>)");
    struct Case {
        const char* name;
        int ordinary;
        int cards;
        int gems;
        const char* refusal;
    };
    // The first case sits exactly on the limits: 19 + 1 = 20 places, 49 + 1 = 50 cards and 59 + 1
    // = 60 gems. One more of any kind would be refused.
    const Case cases[] = {
        {"19 of 20 places, one free card place, one free gem place", 19, 49, 59, nullptr},
        {"a full bag", 20, 0, 0, "OpenBoxError1"},
        {"a full card collection", 0, 50, 0, "OpenBoxError2"},
        {"a full gem store", 0, 0, 60, "OpenBoxError3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdCards(c.cards);
        ItemScene* bag = selectBox(50, c.ordinary);
        holdGems(c.gems);
        // Sent bodies pile up over the cases, so the check compares with the count from before the
        // tap.
        size_t sent = bodiesOf("openBox").size();
        tap(bag->getOpenButton());
        if (c.refusal) {
            EXPECT_EQ(boxTexts(), (std::vector<std::string>{text(c.refusal)}));
            EXPECT_EQ(bodiesOf("openBox").size(), sent);
        } else {
            EXPECT_TRUE(boxTexts().empty());
            ASSERT_EQ(bodiesOf("openBox").size(), sent + 1);
            EXPECT_EQ(bodiesOf("openBox").back(), "uid=u9&boxid=50&boxGUID=");
            EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound}));
            // No answer is set for openBox in this test, and the overlay is expected to be up
            // while the request is outstanding.
            EXPECT_TRUE(overlayOpen());
        }
        closeBag();
    }
}

// Rewards with a RewardProb may or may not come. They are counted in order up to and including the
// first ordinary item, while rewards without one count wherever they stand.
TEST_F(BagBoxesTest, RewardsThatMayComeCountUntilTheFirstOrdinaryItem) {
    struct Case {
        const char* name;
        std::string rewards;
        int ordinary;
        int gems;
        bool opens;
    };
    // In the first case gem 1001 takes a gem place (59 + 1 = 60) and item 5 a bag place (19 + 1 =
    // 20), and the count of probable rewards stops there. Had item 6 and gem 1003 counted too, the
    // box would need 21 places and 61 gem places and stay shut. In the third case the certain item
    // 6 does count after item 5, giving 19 + 2 = 21 and a refusal.
    const Case cases[] = {
        {"gems before the first item count, later ones do not",
         R"(<reward RewardType="3" RewardId="1001" RewardProb="5"/><reward RewardType="3" RewardId="5" RewardProb="5"/>)"
         R"(<reward RewardType="3" RewardId="6" RewardProb="5"/><reward RewardType="3" RewardId="1003" RewardProb="5"/>)",
         19, 59, true},
        {"the first gem needs a gem place",
         R"(<reward RewardType="3" RewardId="1001" RewardProb="5"/><reward RewardType="3" RewardId="5" RewardProb="5"/>)",
         19, 60, false},
        {"a certain item counts after a probable one",
         R"(<reward RewardType="3" RewardId="5" RewardProb="5"/><reward RewardType="3" RewardId="6"/>)", 19,
         0, false},
        {"gem 1007 is a gem", R"(<reward RewardType="3" RewardId="1007"/>)", 20, 59, true},
        {"gem 1007 needs a gem place", R"(<reward RewardType="3" RewardId="1007"/>)", 0, 60, false},
        {"another class's reward needs no room", R"(<reward RewardType="3" RewardClass="3" RewardId="5"/>)",
         20, 0, true},
        {"the hero's class's reward does", R"(<reward RewardType="3" RewardClass="1" RewardId="5"/>)", 20, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Redefines box 50 before it is given and selected, so the panel works from this case's
        // rewards.
        addBox(c.rewards);
        ItemScene* bag = selectBox(50, c.ordinary);
        holdGems(c.gems);
        size_t sent = bodiesOf("openBox").size();
        tap(bag->getOpenButton());
        frames(1);
        // Only the number of requests is compared, so a refused case is one where nothing was
        // sent, whichever message it shows.
        EXPECT_EQ(bodiesOf("openBox").size(), sent + (c.opens ? 1 : 0));
        closeBag();
    }
}

// Two probable cards together need a single place, so 49 + 1 = 50 still fits. A probable card and
// a certain one need two, and 49 + 2 = 51 does not.
TEST_F(BagBoxesTest, ProbableCardsNeedOnePlaceBetweenThem) {
    addBox(R"(<reward RewardType="4" RewardProb="3"/><reward RewardType="4" RewardProb="3"/>)");
    holdCards(49);
    ItemScene* bag = selectBox(50, 0);
    tap(bag->getOpenButton());
    frames(1);
    EXPECT_EQ(bodiesOf("openBox").size(), 1u);
    closeBag();

    addBox(R"(<reward RewardType="4" RewardProb="3"/><reward RewardType="4"/>)");
    // The collection is not refilled here, so the second box is judged against the cards left from
    // the first half.
    bag = selectBox(50, 0);
    tap(bag->getOpenButton());
    frames(1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{text("OpenBoxError2")}));
}

// Follows one answer into the hero's balances, the item store, the card collection, the bag's
// labels and the presentation.
TEST_F(BagBoxesTest, AnOpenedBoxAppliesAndPresentsItsRewards) {
    ItemScene* bag = selectBox(10, 0);
    answerWith("openBox", answer("openBox.xml"));
    tap(bag->getOpenButton());
    frames(2);
    // The order matters as well as the set: the button's sound on the tap, the coins once the
    // answer is applied, then the first step of the presentation.
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound, ItemScene::kCoinsSound,
                                                       RewardItem::kStepSound}));
    EXPECT_EQ(hero().m_money, 1150);
    EXPECT_EQ(hero().m_coupon, 35);
    EXPECT_EQ(bag->getCouponLabel()->getString(), "35");
    EXPECT_EQ(hero().m_items->findItemNum(10), 0);
    EXPECT_EQ(hero().m_items->findItemNum(5), 5);
    EXPECT_EQ(hero().m_items->findItemNum(6), 0) << "a reward of class 3 is not the hero's";
    ASSERT_TRUE(logic().GetCardManager()->FindLocalCard(301));
    EXPECT_EQ(logic().GetCardManager()->FindLocalCard(301)->m_cardIndex, 2003);
    // The opened box was the selected entry and is now used up, so its panel is hidden. The ore
    // that came out of it moves into tile 1.
    EXPECT_FALSE(bag->getItemName()->isVisible());
    EXPECT_EQ(bag->getTile(1)->getItemSingleId(), 5);

    RewardItem* shown = RewardItem::getRewardItem();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), bag) << "the item opened the presentation on the bag";
    EXPECT_EQ(shown->getCountLabel()->getString(), "x5");
}

// The gold element carries the balance after opening, 1150, while the reward carries the gain,
// 150. The hero must end at 1150, not at 1150 + 150. With no item among the rewards, the
// presentation hangs on the bag's parent and not on the bag.
TEST_F(BagBoxesTest, GoldAloneIsPresentedOnTheBagsParent) {
    ItemScene* bag = selectBox(10, 0);
    answerWith("openBox", R"(<OpenBoxResult><result>0</result><gold>1150</gold><m_boxes>)"
                          R"(<Reward><RewardType>2</RewardType><RewardValue>150</RewardValue></Reward>)"
                          R"(</m_boxes></OpenBoxResult>)");
    tap(bag->getOpenButton());
    frames(2);
    RewardItem* shown = RewardItem::getRewardItem();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), bag->getParent());
    EXPECT_EQ(hero().m_money, 1150);
}

// Balances and bag contents do not depend on the reward list. Item 5 still reaches tile 1,
// although the hero started with nothing but the box, and what is missing is the presentation.
TEST_F(BagBoxesTest, AnOpenedBoxWithoutItsRewardListStillUpdatesBalancesAndBag) {
    ItemScene* bag = selectBox(10, 0);
    answerWith("openBox", answer("openBox-no-boxes.xml"));
    tap(bag->getOpenButton());
    frames(2);
    EXPECT_EQ(hero().m_money, 1150);
    EXPECT_EQ(hero().m_diamond, 210);
    EXPECT_EQ(hero().m_coupon, 35);
    EXPECT_EQ(bag->getDiamondLabel()->getString(), "210");
    EXPECT_EQ(hero().m_items->findItemNum(10), 0);
    EXPECT_EQ(bag->getTile(1)->getItemSingleId(), 5);
    EXPECT_FALSE(bag->getItemName()->isVisible());
    EXPECT_EQ(RewardItem::getRewardItem(), nullptr);
}

TEST_F(BagBoxesTest, ARefusedOrUnreadableOpeningChangesNothing) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> boxes;
    };
    // A refusal in the answer changes nothing and shows no message box, whereas a document that
    // cannot be read reports a transfer error.
    const Case cases[] = {
        {"refused", answer("openBox-refused.xml"), {}},
        {"not XML", answer("html.txt"), {text("TransferringError1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a new state, so the gold and the single box compared below are not
        // left over from the case before.
        fresh();
        ItemScene* bag = selectBox(10, 0);
        answerWith("openBox", c.document);
        tap(bag->getOpenButton());
        frames(2);
        EXPECT_EQ(hero().m_money, kGold);
        EXPECT_EQ(hero().m_items->findItemNum(10), 1);
        EXPECT_TRUE(bag->getItemName()->isVisible());
        EXPECT_EQ(boxTexts(), c.boxes);
        closeBag();
    }
}

TEST_F(BagBoxesTest, ExtractionListsWhatItGivesTheHeroThenOpens) {
    ItemScene* bag = selectBox(7, 0);
    tap(bag->getExtractButton());
    frames(1);
    EXPECT_EQ(
        confirmationTexts(),
        (std::vector<std::string>{text("ItemExtractCheck1") + "Rune Pouch" + text("ItemExtractCheck2") + "5" +
                                  text("ItemExtractCheck3") + "Iron Ore" + text("ItemExtractCheck2") + "2" +
                                  text("ItemExtractCheck3") + "Mana Crystal" + text("ItemExtractCheck4")}));
    // The check above builds its expected string from the same texts, so spaces lost in loading
    // them would be lost on both sides and go unnoticed. The literal sentence catches that.
    EXPECT_EQ(confirmationTexts().front(), "Extract Rune Pouch, up to 5 x Iron Ore, up to 2 x Mana Crystal?")
        << "the texts keep their spaces";
    // Nothing may be sent before the player confirms. Extraction then uses the same openBox
    // request as a box, with 7 as the box id.
    EXPECT_TRUE(bodiesOf("openBox").empty());
    confirm();
    EXPECT_EQ(bodiesOf("openBox"), (std::vector<std::string>{"uid=u9&boxid=7&boxGUID="}));
}

// The price in the question depends on the gem's id, from 2 for 1001 to 50 for 1005. The request
// carries the guid of the gem, with part and slot 0.
TEST_F(BagBoxesTest, AnIdentifiedGemIsResetAfterAskingWithItsPrice) {
    struct Case {
        int index;
        int price;
    };
    const Case cases[] = {{1001, 2}, {1002, 10}, {1003, 20}, {1004, 30}, {1005, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ItemScene* bag = showBag();
        selectGem(bag, c.index, "gem-g");
        size_t sent = bodiesOf("resetGem").size();
        tap(bag->getResetButton());
        frames(1);
        EXPECT_EQ(confirmationTexts(),
                  (std::vector<std::string>{text("EquipmentGemReset2") + std::to_string(c.price) +
                                            text("EquipmentGemReset3")}));
        // The question alone must not send anything, and the request follows the confirmation.
        EXPECT_EQ(bodiesOf("resetGem").size(), sent);
        confirm();
        ASSERT_EQ(bodiesOf("resetGem").size(), sent + 1);
        EXPECT_EQ(bodiesOf("resetGem").back(),
                  "uid=u9&gemid=" + std::to_string(c.index) + "&gemGUID=gem-g&part=0&slot=0");
        closeBag();
    }
}

// With an empty guid there are no effects to lose, so the request goes out without a question. The
// answer gives the gem a guid, and from then on the same button treats it as identified.
TEST_F(BagBoxesTest, AGemNotIdentifiedIsSentAtOnceAndThenShowsItsEffects) {
    give(1003, 2);
    ItemScene* bag = showBag();
    selectGem(bag, 1003, "");
    answerWith("resetGem", answer("resetGem.xml"));
    tap(bag->getResetButton());
    frames(1);
    EXPECT_TRUE(confirmations().empty());
    EXPECT_EQ(bodiesOf("resetGem"), (std::vector<std::string>{"uid=u9&gemid=1003&gemGUID=&part=0&slot=0"}));
    frames(1);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kGemResetSound}));
    EXPECT_EQ(hero().m_diamond, 180);
    EXPECT_EQ(bag->getDiamondLabel()->getString(), "180");
    EXPECT_EQ(bag->getIntro()->getString(), "Might+12\r\nVitality+7\r\n");
    EXPECT_EQ(bag->getResetCaption()->getString(), text("Item8"));
    EXPECT_EQ(bag->getPriceLine()->getString(), text("Item11"));
    EXPECT_EQ(bag->getSelection().guid, "gem-new") << "the panel now stands for the identified gem";
    ASSERT_TRUE(hero().m_equipment.count(0));
    EXPECT_EQ(hero().m_equipment[0]->m_level, 3);
    // The particle system has no accessor used here, so the bag's direct children are searched for
    // one.
    bool effect = false;
    for (Node* child : bag->getChildren()) effect = effect || dynamic_cast<ParticleSystem*>(child);
    EXPECT_TRUE(effect);

    // The selection now carries "gem-new", so this tap takes the asking path, with 20 as the price
    // of gem 1003.
    tap(bag->getResetButton());
    frames(1);
    EXPECT_EQ(confirmationTexts(),
              (std::vector<std::string>{text("EquipmentGemReset2") + "20" + text("EquipmentGemReset3")}))
        << "a second reset asks first";
}

// An unidentified gem is used so that the request goes out at once. The confirmation seen here
// therefore comes from the answer and not from a price question, and accepting it leads to the
// shop with the diamonds untouched.
TEST_F(BagBoxesTest, TooFewDiamondsForAResetOfferTheShop) {
    ItemScene* bag = showBag();
    selectGem(bag, 1003, "");
    answerWith("resetGem", answer("resetGem-short.xml"));
    tap(bag->getResetButton());
    frames(2);
    EXPECT_EQ(confirmationTexts(), (std::vector<std::string>{text("DiamendNotEnough")}));
    EXPECT_EQ(hero().m_diamond, kDiamonds);
    confirm();
    frames(1);
    EXPECT_TRUE(running<ShopScene>());
}

}  // namespace
