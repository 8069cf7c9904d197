// The card extraction as a player meets it on the card menu's page 6:
// cards put into the five slots and taken out, the confirmation with its
// costs and rewards, and the answers.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardExtractCheck.h"
#include "Client/CardMenu/CardExtractItem.h"
#include "Client/CardMenu/CardExtractPage.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/RewardItem.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

// Drives the extract page with its real buttons, while cards go in through CardBeTouched on
// widgets made by the fixture. Creatures with chosen costs and rewards are added to the shared
// creature table and taken out of it in TearDown. The usual order is cards and answers first, then
// openExtract(), then putting cards, the extract button and the confirmation.
class CardExtractTest : public CardMenuTest {
protected:
    void SetUp() override {
        CardMenuTest::SetUp();
        m_role->m_items = std::make_shared<ItemManager>();
    }
    void TearDown() override {
        // s_creatureRes is static and outlives the fixture, so an id left in it would be visible
        // to later tests.
        for (int id : m_added) GameRes::s_creatureRes.erase(id);
        CardMenuTest::TearDown();
    }
    // A creature of this test only with one extractive for star 1.
    void addCreature(int id, int gold, int diamonds, const std::string& rewards) {
        // The rewards are pasted in as raw XML and must be well formed, since the parsed root is
        // used without a check.
        TiXmlDocument parsed;
        parsed.Parse(("<creature id=\"" + std::to_string(id) +
                      "\" m_name=\"Test\" pic=\"monster/lang\">"
                      "<extractives><extractive star=\"1\" goldcost=\"" +
                      std::to_string(gold) + "\" diamondcost=\"" + std::to_string(diamonds) + "\"><rewards>" +
                      rewards + "</rewards></extractive></extractives></creature>")
                         .c_str());
        // InsertEndChild stores a copy and returns it. The table has to point at that copy,
        // because the parsed document ends with this function.
        TiXmlNode* added = GameRes::doc_creature.RootElement()->InsertEndChild(*parsed.RootElement());
        GameRes::s_creatureRes[id] = added->ToElement();
        m_added.push_back(id);
    }
    CardExtractPage* openExtract() {
        openMenu();
        tapTab(CardMenuScene::kExtractPage);
        buildList();
        // Drops the sounds that opening the menu and changing the tab have made, so a test's next
        // takeEffects() holds only what its own steps played.
        takeEffects();
        return dynamic_cast<CardExtractPage*>(m_menu->getPageNode());
    }
    // A list widget of the collection's card.
    CreatureCard* widgetOf(const std::shared_ptr<CardData>& card) {
        // Each call makes a new widget, even for a card that already has one. A second touch
        // therefore reaches the page with a different object, and the page has to know the card by
        // its data.
        CreatureCard* widget = CardManager::CreateCreCardByData(card, false, false);
        m_widgets.emplace_back(widget);
        return widget;
    }
    // The result has one entry for each place, with -1 where none is put, so a comparison checks
    // the empty places too.
    std::vector<int> putSlots(CardExtractPage* page) const {
        std::vector<int> slots;
        for (int i = 0; i < CardExtractPage::kSlots; ++i) {
            CreatureCard* card = page->getPutCard(i);
            slots.push_back(card ? card->getCardData()->m_slot : -1);
        }
        return slots;
    }
    std::string url() const { return std::string("http://") + kHost + "/CardService.asmx/extractCard"; }
    std::vector<std::string> sent() const {
        std::vector<std::string> bodies;
        for (const auto& request : m_web->sent()) {
            // Opening the menu may send requests of its own, so only the extraction's are kept.
            if (request.url == url()) bodies.push_back(request.body);
        }
        return bodies;
    }
    std::vector<std::string> menuBoxes() const {
        std::vector<std::string> texts;
        // Only the menu's direct children are looked at, unlike a search of the whole scene.
        for (Node* child : m_menu->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
        }
        return texts;
    }
    std::vector<int> m_added;
    // Holds the widgets until the fixture ends, so the raw pointers handed out by widgetOf() stay
    // valid through the test.
    std::vector<RefPtr<CreatureCard>> m_widgets;
};

TEST_F(CardExtractTest, OnlyFreeCardsWithAnExtractiveForTheirStarGoIn) {
    auto team = addCard(1, 2001);
    auto fate = addCard(2, 2001);
    auto trained = addCard(3, 2001);
    auto twoStars = addCard(4, 2001, 2);
    auto free = addCard(5, 2001);
    // Cards 1 to 3 are each bound in another way: to the team, to a fate slot and to training.
    // Card 4 is free, but its creature has no extractive for star 2.
    putInTeam(0, team);
    putOnFate(1, fate);
    train({3});
    CardExtractPage* page = openExtract();
    ASSERT_TRUE(page);
    for (const auto& card : {team, fate, trained, twoStars}) page->CardBeTouched(widgetOf(card));
    EXPECT_EQ(page->getCount(), 0);
    // A refused card makes no sound, so the single sound expected further down belongs to the
    // accepted one.
    EXPECT_TRUE(takeEffects().empty());
    page->CardBeTouched(widgetOf(free));
    EXPECT_EQ(page->getCount(), 1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{CardExtractPage::kPutSound});
    EXPECT_EQ(page->getPutCard(0)->getParent(), page->getSlotBack(0));
    EXPECT_TRUE(m_menu->isCardSelected(5));
    // This is a new widget for the same card, and it still takes the card out instead of putting
    // it in twice.
    page->CardBeTouched(widgetOf(free));
    EXPECT_EQ(page->getCount(), 0) << "a second tap takes it out";
    EXPECT_FALSE(m_menu->isCardSelected(5));
}

TEST_F(CardExtractTest, FiveCardsFillTheSlotsAndTakingOneOutClosesTheGap) {
    std::vector<std::shared_ptr<CardData>> cards;
    for (int slot = 1; slot <= 6; ++slot) cards.push_back(addCard(slot, 2001));
    CardExtractPage* page = openExtract();
    for (const auto& card : cards) page->CardBeTouched(widgetOf(card));
    EXPECT_EQ(putSlots(page), (std::vector<int>{1, 2, 3, 4, 5})) << "a sixth is ignored";
    // UnLoadCard takes a place counted from 0, not a card slot. Place 4 holds card 5, which leaves
    // 1, 2, 3, 4; place 1 then holds card 2, and cards 3 and 4 move up to places 1 and 2.
    page->UnLoadCard(4);
    page->UnLoadCard(1);
    EXPECT_EQ(putSlots(page), (std::vector<int>{1, 3, 4, -1, -1}));
    // The widgets have to move to their new backs along with the data, or the gap would stay on
    // screen.
    EXPECT_EQ(page->getPutCard(1)->getParent(), page->getSlotBack(1));
    EXPECT_EQ(page->getPutCard(2)->getParent(), page->getSlotBack(2));
    // The lookup goes the other way: it takes a card slot and gives the place, or -1 for a card
    // that is not put.
    EXPECT_EQ(page->FindPuttedCard(4), 2);
    EXPECT_EQ(page->FindPuttedCard(2), -1);
}

TEST_F(CardExtractTest, TheConfirmationSumsCostsAndListsItemsBeforeCards) {
    std::string cards;
    for (int creature = 2001; creature <= 2005; ++creature)
        cards += "<reward RewardType=\"4\"><Card cardIndex=\"" + std::to_string(creature) +
                 "\" start=\"1\"/></reward>";
    // The items are listed in falling order of id, 13, 6, 5, and the five card rewards follow, so
    // the sorted rows cannot come from mere document order.
    addCreature(2990, 0, 0,
                "<reward RewardType=\"3\" RewardId=\"13\" RewardMaxNum=\"1\"/>"
                "<reward RewardType=\"3\" RewardId=\"6\" RewardMaxNum=\"2\"/>"
                "<reward RewardType=\"3\" RewardId=\"5\" RewardMaxNum=\"4\"/>" +
                    cards);
    m_role->m_money = 5000;
    auto wolf = addCard(1, 2001);
    auto other = addCard(2, 2990);
    CardExtractPage* page = openExtract();
    page->CardBeTouched(widgetOf(wolf));
    page->CardBeTouched(widgetOf(other));
    tap(page->getExtractButton());
    CardExtractCheck* check = page->getCheck();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->getParent(), m_menu);
    // The middle of the 960 by 640 screen.
    EXPECT_EQ(check->getPosition(), Point(480, 320));
    const struct {
        int kind;
        int id;
        int count;
    } rows[] = {{3, 5, 7}, {3, 6, 2}, {3, 13, 1}, {4, 2001, 1}, {4, 2002, 1}, {4, 2003, 1}};
    // Rows are counted from 1, the table above from 0.
    for (int n = 1; n <= 6; ++n) {
        CardExtractItem* row = check->getRow(n);
        EXPECT_EQ(row->getKind(), rows[n - 1].kind) << n;
        EXPECT_EQ(row->getId(), rows[n - 1].id) << n;
        EXPECT_EQ(row->getNum()->getString(), std::to_string(rows[n - 1].count)) << n;
    }
    EXPECT_EQ(check->getMember("lbbmGoldCost")->isVisible(), true) << "the wolf's 500 gold";
    EXPECT_EQ(static_cast<LabelBMFont*>(check->getMember("lbbmGoldCost"))->getString(), "500");
    // The diamond sum is 0, so its number and its picture are both hidden.
    EXPECT_FALSE(check->getMember("lbbmDiamondCost")->isVisible());
    EXPECT_FALSE(check->getMember("sprDiamond")->isVisible());
}

TEST_F(CardExtractTest, FreeExtractionsHideTheCostsAndShortGoldOpensNothing) {
    addCreature(2991, 0, 0, "<reward RewardType=\"3\" RewardId=\"5\" RewardMaxNum=\"1\"/>");
    auto free = addCard(1, 2991);
    auto wolf = addCard(2, 2001);
    CardExtractPage* page = openExtract();
    tap(page->getExtractButton());
    EXPECT_FALSE(page->getCheck()) << "no card put";
    page->CardBeTouched(widgetOf(free));
    tap(page->getExtractButton());
    ASSERT_TRUE(page->getCheck());
    // With both sums at 0 even the caption of the costs goes, not just the numbers.
    for (const char* member : {"lbbmCost", "lbbmGoldCost", "sprGold", "lbbmDiamondCost", "sprDiamond"})
        EXPECT_FALSE(page->getCheck()->getMember(member)->isVisible()) << member;
    EXPECT_FALSE(page->getCheck()->getRow(2)->getNum()->isVisible()) << "an unused row";

    // One gold less than the wolf's 500. The free card stays put and adds nothing to the sum, so
    // the wolf alone makes the gold too short.
    m_role->m_money = 499;
    page->CardBeTouched(widgetOf(wolf));
    page->getCheck()->onCancel(nullptr);
    tap(page->getExtractButton());
    EXPECT_EQ(menuBoxes(), std::vector<std::string>{text("EquipmentUpdateError2")});
}

TEST_F(CardExtractTest, AnExtractionAppliesItsRewardsThenTheTotalsAndTheBag) {
    m_role->m_money = 5000;
    auto first = addCard(1, 2001);
    auto second = addCard(2, 2001);
    // The item element holds an encoded document of its own, the whole bag after the extraction.
    // The numbers are chosen so that a wrong order shows: the rewards add 6 of item 5 and 100
    // gold, and the totals must then replace what they gave.
    m_web->addAnswer(
        url(),
        "<ExtractResult><result>1</result><gold>4000</gold><diamond>90</diamond>"
        "<item>&lt;Items&gt;&lt;Item itemIndex=\"5\" num=\"6\"/&gt;&lt;/Items&gt;</item><m_extraction>"
        "<Reward><RewardType>3</RewardType><RewardId>5</RewardId><RewardValue>6</RewardValue>"
        "<RewardClass>0</RewardClass></Reward>"
        "<Reward><RewardType>2</RewardType><RewardId>0</RewardId><RewardValue>100</RewardValue>"
        "<RewardClass>0</RewardClass></Reward></m_extraction></ExtractResult>");
    CardExtractPage* page = openExtract();
    page->CardBeTouched(widgetOf(first));
    page->CardBeTouched(widgetOf(second));
    tap(page->getExtractButton());
    ASSERT_TRUE(page->getCheck());
    page->getCheck()->onCheck(nullptr);
    // Places without a card are sent as -1, so the request names five slots whatever the number of
    // cards.
    EXPECT_EQ(sent(), std::vector<std::string>{
                          "uid=10001&cardSlot1=1&cardSlot2=2&cardSlot3=-1&cardSlot4=-1&cardSlot5=-1"});
    frames(2);
    EXPECT_FALSE(page->getCheck());
    EXPECT_EQ(page->getCount(), 0);
    EXPECT_FALSE(logic()->GetCardManager()->FindLocalCard(1));
    EXPECT_FALSE(logic()->GetCardManager()->FindLocalCard(2));
    // Had the gold reward been added after the total, this would be 4100.
    EXPECT_EQ(m_role->m_money, 4000) << "the answer's total after the gold reward";
    EXPECT_EQ(m_role->m_diamond, 90);
    // Likewise 6 and not 12: the answer's bag replaces the counts, it is not added to the reward.
    EXPECT_EQ(m_role->m_items->findItemNum(5), 6) << "the answer's bag";
    ASSERT_TRUE(RewardItem::getRewardItem());
    EXPECT_EQ(m_menu->getGoldLabel()->getString(), "4000");
}

TEST_F(CardExtractTest, WithoutRewardsListedTheTotalsAndBagStillApply) {
    m_role->m_money = 5000;
    auto card = addCard(1, 2001);
    // There is neither an m_extraction nor a diamond element here. The success must still use up
    // the card and take the totals that are present.
    m_web->addAnswer(url(),
                     "<ExtractResult><result>1</result><gold>4500</gold>"
                     "<item>&lt;Items&gt;&lt;Item itemIndex=\"5\" num=\"3\"/&gt;&lt;/Items&gt;</item>"
                     "</ExtractResult>");
    CardExtractPage* page = openExtract();
    page->CardBeTouched(widgetOf(card));
    tap(page->getExtractButton());
    page->getCheck()->onCheck(nullptr);
    frames(2);
    EXPECT_FALSE(page->getCheck());
    EXPECT_FALSE(logic()->GetCardManager()->FindLocalCard(1));
    EXPECT_EQ(m_role->m_money, 4500);
    // The role's diamonds from before the request: a missing total leaves the old value and does
    // not set it to 0.
    EXPECT_EQ(m_role->m_diamond, 75) << "no diamonds in the answer";
    EXPECT_EQ(m_role->m_items->findItemNum(5), 3);
    EXPECT_FALSE(RewardItem::getRewardItem());
}

TEST_F(CardExtractTest, ARefusalClosesTheConfirmationSilentlyAndKeepsTheCards) {
    m_role->m_money = 5000;
    auto card = addCard(1, 2001);
    // For this request 1 means success, unlike the evolve answer with its 0, so 2 is a refusal.
    m_web->addAnswer(url(), "<ExtractResult><result>2</result></ExtractResult>");
    CardExtractPage* page = openExtract();
    page->CardBeTouched(widgetOf(card));
    tap(page->getExtractButton());
    page->getCheck()->onCheck(nullptr);
    frames(2);
    EXPECT_FALSE(page->getCheck());
    // The card stays in its place as well as in the collection, and no gold is taken.
    EXPECT_EQ(page->getCount(), 1);
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(1));
    EXPECT_TRUE(menuBoxes().empty());
    EXPECT_EQ(m_role->m_money, 5000);
}
