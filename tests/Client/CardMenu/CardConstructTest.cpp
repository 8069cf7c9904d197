// The card construction as a player meets it from the card menu: the rows
// of each rank, their fragment counts and build buttons, the request and
// the answers that rebuild the rows.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardConstructItem.h"
#include "Client/CardMenu/CardConstructPage.h"
#include "Client/CardMenu/CardConstructView.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/RewardItem.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/menus/MenuItem.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Opens the construction page from the card menu and checks its rows, build requests and the
// reaction to answers. A test prepares the role's bag, the collection, scripted answers and
// sometimes extra creatures before openConstruct(), then taps or calls a handler and reads rows,
// bag, boxes and sent bodies. Creature table, collection and scene stack carry over from one pass
// of a loop to the next, so the loops pop the page and the menu beneath it and take out what they
// added.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Ids in row order, the top row first, so a comparison checks both the selection and its order.
std::vector<int> creaturesOf(CardConstructPage* page) {
    std::vector<int> ids;
    for (const auto& row : page->getView()->getRows()) ids.push_back(row->getCreatureId());
    return ids;
}

}  // namespace

class CardConstructTest : public CardMenuTest {
protected:
    void SetUp() override {
        CardMenuTest::SetUp();
        // Starts the test with an empty bag, so the fragment counts are exactly what the test
        // adds.
        m_role->m_items = std::make_shared<ItemManager>();
    }
    void TearDown() override {
        // The creature table is static and would carry the extra creatures into later tests.
        // Erasing by key does nothing for ids that a test has already taken out.
        for (int id : m_added) GameRes::s_creatureRes.erase(id);
        CardMenuTest::TearDown();
    }
    // A creature record for this test only, with its four-star fragments.
    void addCreature(int id, int fragment, int need) {
        TiXmlDocument parsed;
        parsed.Parse(("<creature id=\"" + std::to_string(id) + "\" m_name=\"Test " + std::to_string(id) +
                      "\" pic=\"monster/lang\" fragment4id=\"" + std::to_string(fragment) +
                      "\" fragment4num=\"" + std::to_string(need) + "\"/>")
                         .c_str());
        // InsertEndChild stores a copy owned by doc_creature. The table must point to that copy,
        // because the parsed document and its element are destroyed when this function returns.
        TiXmlNode* added = GameRes::doc_creature.RootElement()->InsertEndChild(*parsed.RootElement());
        GameRes::s_creatureRes[id] = added->ToElement();
        m_added.push_back(id);
    }
    CardConstructPage* openConstruct() {
        openMenu();
        tapTab(CardMenuScene::kConstructPage);
        frames(1);
        // Discards the sounds of opening the page, so a later takeEffects() returns only what the
        // test itself caused.
        takeEffects();
        return dynamic_cast<CardConstructPage*>(runningScene()->getChildren().at(0));
    }
    std::string url() const { return std::string("http://") + kHost + "/CardService.asmx/construct"; }
    // Bodies of construct requests alone; whatever else the menu sends is filtered out by address.
    std::vector<std::string> sent() const {
        std::vector<std::string> bodies;
        for (const auto& request : m_web->sent()) {
            if (request.url == url()) bodies.push_back(request.body);
        }
        return bodies;
    }
    // Looks at direct children only. A box may hang on the page or on the scene, so a test
    // interested in both has to ask both.
    std::vector<std::string> boxTexts(Node* on) const {
        std::vector<std::string> texts;
        for (Node* child : on->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
        }
        return texts;
    }
    std::vector<int> m_added;
};

TEST_F(CardConstructTest, EachRankListsTheCreaturesItsFragmentsBuild) {
    CardConstructPage* page = openConstruct();
    ASSERT_TRUE(page);
    // Tab 1 is the tab for four-star fragments and tab 2 the one for five-star fragments.
    EXPECT_EQ(page->getRankTab(), 1);
    EXPECT_TRUE(page->getRankItem(1)->isSelected());
    EXPECT_EQ(creaturesOf(page), (std::vector<int>{2007, 2010}));
    tap(page->getRankItem(2));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{CardConstructPage::kTabSound});
    EXPECT_EQ(creaturesOf(page), std::vector<int>{2012}) << "five-star fragments only";
    EXPECT_TRUE(page->getRankItem(2)->isSelected());
    EXPECT_FALSE(page->getRankItem(1)->isSelected());
    EXPECT_EQ(page->getRankCaption(2)->getOpacity(), 255);
    EXPECT_EQ(page->getRankCaption(1)->getOpacity(), 120);
}

TEST_F(CardConstructTest, RowsStandFromTheTopOfAContentAsTallAsTheirCount) {
    const struct {
        int extra;
        // Rows stand 118 apart. Four rows make 4 * 118 - 7 = 465 and six make 6 * 118 - 7 = 701.
        // The first row is 60 below the top, at 405 or 641, which puts the last at 51 in both
        // cases.
        int height;
        float firstY;
    } cases[] = {{2, 465, 405}, {4, 701, 641}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        // m_added keeps growing across the passes although the table entries are erased, so ids
        // run from 2900 and 2901 on to 2902 through 2905 without reuse.
        for (int n = 0; n < c.extra; ++n) addCreature(2900 + static_cast<int>(m_added.size()), 2007, 10);
        CardConstructPage* page = openConstruct();
        const auto& rows = page->getView()->getRows();
        ASSERT_EQ(rows.size(), 2u + c.extra);
        EXPECT_EQ(page->getScrollView()->getContentSize().height, c.height);
        EXPECT_EQ(rows.front()->getPosition(), Point(432, c.firstY));
        EXPECT_EQ(rows.back()->getPosition().y, c.firstY - 118 * (rows.size() - 1));
        Director::getInstance()->popScene();
        Director::getInstance()->popScene();
        frames(2);
        // Without this the second pass would also list the first pass's creatures and find eight
        // rows instead of six.
        for (int id : m_added) GameRes::s_creatureRes.erase(id);
    }
}

TEST_F(CardConstructTest, OwnAndUniversalFragmentsTogetherMeetTheNeed) {
    const struct {
        int need;
        bool enough;
    } cases[] = {{5, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        for (int id : m_added) GameRes::s_creatureRes.erase(id);
        m_added.clear();
        addCreature(2950, 2007, c.need);
        m_role->m_items = std::make_shared<ItemManager>();
        // Item 2007 is this creature's own fragment and item 2001 the universal one. Together they
        // make 3 + 2 = 5, which meets a need of 5 but not of 6.
        m_role->m_items->addItem(2007, 3);
        m_role->m_items->addItem(2001, 2);
        CardConstructPage* page = openConstruct();
        CardConstructItem* row = page->getView()->getRows().back().get();
        ASSERT_EQ(row->getCreatureId(), 2950);
        // The own count already includes the universal fragments, hence 5 and not 3; the second
        // label shows the universal share alone.
        EXPECT_EQ(row->getLabel("lbbmOwn")->getString(), "5");
        EXPECT_EQ(row->getLabel("lbbmSP")->getString(), "2");
        EXPECT_EQ(row->getLabel("lbbmNeed")->getString(), std::to_string(c.need));
        EXPECT_EQ(row->getLabel("lbbmOwn")->getColor(),
                  c.enough ? CardConstructItem::kEnoughColour : CardConstructItem::kShortColour);
        EXPECT_EQ(row->getBuildButton()->isEnabled(), c.enough);
        EXPECT_EQ(row->getLabel("lbbmName")->getString(), "Test 2950" + text("CardConstructItem5"));
        Director::getInstance()->popScene();
        Director::getInstance()->popScene();
        frames(2);
    }
}

TEST_F(CardConstructTest, ABuildButtonHalfOutOfViewDoesNothing) {
    // Plenty of fragments, so that the button's position is the only reason left to refuse.
    m_role->m_items->addItem(2001, 100);
    for (int n = 0; n < 4; ++n) addCreature(2960 + n, 2007, 10);
    CardConstructPage* page = openConstruct();
    CardConstructItem* first = page->getView()->getRows().front().get();
    ASSERT_TRUE(first->isBtnInside());
    page->getScrollView()->setContentOffset(Point(0, -176));
    EXPECT_FALSE(first->isBtnInside());
    // Calls the handler directly, which shows that the handler itself refuses and that this does
    // not depend on the touch missing the button.
    first->onConstruct(nullptr);
    EXPECT_TRUE(sent().empty());
    // The minimum offset brings the top of the content back into view, and the same button now
    // sends its request.
    page->getScrollView()->setContentOffset(Point(0, page->getScrollView()->minContainerOffset().y));
    tap(first->getBuildButton());
    EXPECT_EQ(sent(), std::vector<std::string>{"uid=10001&creid=2007&menuitemrank=1"});
}

TEST_F(CardConstructTest, AFullCollectionRefusesBeforeSending) {
    m_role->m_items->addItem(2001, 100);
    // Fifty cards count as a full collection. The bag holds enough fragments, so fullness is what
    // stops the request.
    for (int slot = 1; slot <= 50; ++slot) addCard(slot, 2001);
    CardConstructPage* page = openConstruct();
    tap(page->getView()->getRows().front()->getBuildButton());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(boxTexts(page), std::vector<std::string>{text("TaskDoneError4")});
}

TEST_F(CardConstructTest, AnswersRebuildTheRowsOrShowTheirBoxes) {
    // Bag and card are escaped text inside the answer, to be parsed a second time. This bag holds
    // 70 universal fragments where the role starts with 100.
    const std::string bag =
        "<item>&lt;Items&gt;&lt;Item itemIndex=\"2001\" num=\"70\"/&gt;&lt;/Items&gt;</item>";
    const std::string card =
        "<cardR>&lt;Card slot=\"77\" cardIndex=\"2007\" start=\"4\" level=\"1\" exp=\"0\" stamina=\"4\" "
        "awake=\"0\" gbAttend=\"0\"/&gt;</cardR>";
    const std::string rewards =
        "<m_construction><Reward><RewardType>3</RewardType><RewardId>6</RewardId><RewardValue>2</RewardValue>"
        "<RewardClass>0</RewardClass></Reward></m_construction>";
    const struct {
        const char* name;
        std::string body;
        // Null means that no box may appear at all, which result 3 expects despite building
        // nothing.
        const char* box;
        int universalAfter;
        bool newCard;
        bool presented;
    } cases[] = {
        {"a new card with rewards",
         "<ConstructResult><result>1</result>" + bag + card + rewards + "</ConstructResult>", nullptr, 70,
         true, true},
        {"the bag alone", "<ConstructResult><result>1</result>" + bag + "</ConstructResult>", nullptr, 70,
         false, false},
        {"a full collection", "<ConstructResult><result>2</result></ConstructResult>", "CardBagFull", 100,
         false, false},
        {"result 3", "<ConstructResult><result>3</result></ConstructResult>", nullptr, 100, false, false},
        {"result 4", "<ConstructResult><result>4</result></ConstructResult>", "TaskDoneError-1", 100, false,
         false},
        {"another root", "<EquipCardResult><result>1</result></EquipCardResult>", "TransferringError1", 100,
         false, false},
        {"not XML", "construct failed", "TransferringError1", 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWeb();
        m_role->m_items = std::make_shared<ItemManager>();
        m_role->m_items->addItem(2001, 100);
        m_web->addAnswer(url(), c.body);
        CardConstructPage* page = openConstruct();
        CardConstructItem* row = page->getView()->getRows().front().get();
        tap(row->getBuildButton());
        frames(2);
        // The new count comes from the bag in the answer: 70 where one is sent, and the old 100
        // where none is. Nothing is deducted for the tap itself.
        EXPECT_EQ(m_role->m_items->findItemNum(2001), c.universalAfter);
        EXPECT_EQ(page->getView()->getRows().front()->getLabel("lbbmSP")->getString(),
                  std::to_string(c.universalAfter))
            << "the rows show the bag";
        EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(77) != nullptr, c.newCard);
        EXPECT_EQ(m_role->m_items->findItemNum(6), 0) << "rewards are shown, not applied";
        EXPECT_EQ(RewardItem::getRewardItem() != nullptr, c.presented);
        // Gathers boxes from the page and then from the scene, so the comparison below also fails
        // on a second, unexpected box.
        std::vector<std::string> shown = boxTexts(page);
        for (Node* child : runningScene()->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                shown.push_back(box->getMessageLabel()->getString());
        }
        EXPECT_EQ(shown, c.box ? std::vector<std::string>{text(c.box)} : std::vector<std::string>{});
        // The presentation is found through a static getter, so one left standing would make the
        // next case see a reward it did not cause.
        if (RewardItem* presentation = RewardItem::getRewardItem()) presentation->removeFromParent();
        Director::getInstance()->popScene();
        Director::getInstance()->popScene();
        frames(2);
        // Slot 77 has to be free again, or the following cases would seem to have received a new
        // card.
        if (logic()->GetCardManager()->FindLocalCard(77)) logic()->GetCardManager()->MoveLocalCard(77);
    }
}

TEST_F(CardConstructTest, TheHeadButtonShowsAFourStarCardOfTheCreature) {
    CardConstructPage* page = openConstruct();
    ASSERT_TRUE(page->getCardInfo());
    EXPECT_FALSE(page->getCardInfo()->isVisible());
    EXPECT_EQ(page->getCardInfo()->getShowType(), 1);
    // This test adds no card to the collection; the one shown takes its creature from the row, and
    // its star is the 4 of the first rank tab.
    page->getView()->getRows().front()->onShowCardInfo(nullptr);
    EXPECT_TRUE(page->getCardInfo()->isVisible());
    ASSERT_TRUE(page->getCardInfo()->getCard());
    EXPECT_EQ(page->getCardInfo()->getCard()->getCardData()->m_star, 4);
    EXPECT_EQ(page->getCardInfo()->getCard()->getCardData()->m_cardIndex, 2007);
}
