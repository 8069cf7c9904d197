// The team page through the card menu: the four team slots filled by taps,
// drags and drops within the hero's leadership, the save and its answers,
// the way to the fate view and the tutorial's steps.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Creatures of the sample data by rank.
constexpr int kRank1 = 2001;
// The team labels in these tests show what each rank costs in leadership: 1, 2, 4 and 5 for ranks
// 1 to 4, and just 1 for rank 5.
constexpr int kRank2 = 2003;
constexpr int kRank3 = 2007;
constexpr int kRank4 = 2010;
constexpr int kOtherRank4 = 2011;
constexpr int kRank5 = 2012;

// Walks the whole tree depth first, so a box is found whether it hangs on the scene, the menu or
// the page.
void collectBoxes(Node* node, std::vector<std::string>& texts) {
    for (Node* child : node->getChildren()) {
        if (auto* box = dynamic_cast<MessageBox2*>(child))
            texts.push_back(box->getMessageLabel()->getString());
        collectBoxes(child, texts);
    }
}

}  // namespace

// Fixture for the team page. The team shown on the page, read by team(), and the role's saved
// deck, read by savedTeam(), are kept apart on purpose: taps and drags change the first, and the
// second follows only when a save is answered.
class CardEquipPageTest : public CardMenuTest {
protected:
    void SetUp() override {
        CardMenuTest::SetUp();
        m_role->m_leader = 10;
    }

    // Asked from the menu each time, as the page node is replaced when tabs change; null while
    // another page is shown.
    CardEquipPage* page() const { return dynamic_cast<CardEquipPage*>(m_menu->getPageNode()); }
    // The card slot numbers in the page's team slots, -1 for empty.
    std::vector<int> team() const {
        std::vector<int> slots;
        for (int i = 0; i < CardEquipPage::kTeamSlots; ++i) {
            CreatureCard* card = page()->getTeamCard(i);
            slots.push_back(card ? card->getCardData()->m_slot : -1);
        }
        return slots;
    }
    std::vector<int> savedTeam() const {
        std::vector<int> slots;
        for (int i = 0; i < CardEquipPage::kTeamSlots; ++i) {
            // Uses find, since indexing the map would insert an empty entry and change the deck
            // being checked. A missing entry and a null one both count as empty.
            auto found = m_role->m_deck.find(i);
            slots.push_back(found != m_role->m_deck.end() && found->second ? found->second->m_slot : -1);
        }
        return slots;
    }
    Point slotPoint(int slot) const {
        Sprite* back = page()->getTeamSlot(slot);
        // The position is relative to the slot's parent, while touches are given in world
        // coordinates.
        return back->getParent()->convertToWorldSpace(back->getPosition());
    }
    // The list entry of a card slot.
    size_t positionOf(int cardSlot) const {
        for (size_t i = 0; i < m_menu->getCards().size(); ++i) {
            // An entry may have no card widget, so that is checked before its data is read.
            if (entry(i).m_card && entry(i).m_card->getCardData()->m_slot == cardSlot) return i;
        }
        // The failure is recorded and 0 returned, so the caller goes on with the first entry in a
        // test that has already failed.
        ADD_FAILURE() << "no entry of card " << cardSlot;
        return 0;
    }
    void tapListCard(int cardSlot) { TouchDispatcher::getInstance()->tap(cardPoint(positionOf(cardSlot))); }
    void tapOk() {
        tap(m_menu->getCardInfo()->getBtnOk());
        frames(1);
    }
    // The pointer first moves 20 upwards and only then to the target, so the page sees a drag
    // under way before it arrives.
    void drag(const Point& from, const Point& to) {
        press(from);
        moveTo(from + Point(0, 20));
        moveTo(to);
        release(to);
    }
    // The one-button boxes anywhere in the running scene.
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        collectBoxes(runningScene(), texts);
        return texts;
    }
    void closeBoxes() {
        std::vector<MessageBox2*> open;
        // The boxes are gathered first and removed afterwards, so no child list changes while it
        // is being read.
        for (MessageBox2* box : childrenOf<MessageBox2>(m_menu)) open.push_back(box);
        for (MessageBox2* box : open) box->removeFromParent();
    }
    // The menu open on the team page over a list of these cards.
    void openWith(const std::vector<int>& creatures) {
        // Slots are numbered from 1 in the order given, so a test can name a card by its place in
        // the list it passed.
        int slot = 1;
        for (int creature : creatures) addCard(slot++, creature, 5);
        openMenu();
        buildList();
    }
    void clearCards() {
        CardManager* cards = logic()->GetCardManager().get();
        while (!cards->getCards().empty()) cards->MoveLocalCard(cards->getCards().front()->m_slot);
    }
    static std::string message(const char* key) { return GameRes::resGetUIMessage(key, true); }
};

// With the cards below in slots 1 to 5, the first row has 5 + 5 = 10 in use, and rank 2 would make
// 12 of 10. In the second the outgoing card is taken off first: 10 - 5 + 4 = 9. In the last, 5
// exceeds 4 even with an empty team.
TEST_F(CardEquipPageTest, LeadershipDecidesWhatATapMayEquip) {
    const struct {
        const char* name;
        int leader;
        // Card slots put into the team from its first place on, before the tap.
        std::vector<int> saved;
        // The team slot tapped beforehand, or -1 to keep the page's own choice.
        int select;
        // The slot number of the card tapped in the list, not its position there.
        int tapped;
        std::vector<int> team;
        const char* label;
        bool refused;
    } kCases[] = {
        {"ranks 4 and 4 leave no room for rank 2", 10, {1, 2}, -1, 3, {1, 2, -1, -1}, "10/10", true},
        {"rank 4 replaced by rank 3: 10 - 5 + 4", 10, {1, 2}, 0, 4, {4, 2, -1, -1}, "9/10", false},
        {"rank 5 costs 1", 1, {}, -1, 5, {5, -1, -1, -1}, "1/1", false},
        {"rank 4 over a leadership of 4", 4, {}, -1, 1, {-1, -1, -1, -1}, "0/4", true},
    };
    for (const auto& c : kCases) {
        // Set before the menu opens; the second number of the label comes from it.
        m_role->m_leader = c.leader;
        clearCards();
        m_role->m_deck.clear();
        openWith({kRank4, kOtherRank4, kRank2, kRank3, kRank5});
        for (size_t i = 0; i < c.saved.size(); ++i)
            putInTeam(static_cast<int>(i), logic()->GetCardManager()->FindLocalCard(c.saved[i]));
        // The deck was filled after the menu opened, so the page must read it again and the list
        // must be rebuilt to match.
        m_menu->RefreshNowPage();
        buildList();
        if (c.select >= 0) TouchDispatcher::getInstance()->tap(slotPoint(c.select));
        EXPECT_FALSE(m_menu->getCardInfo()->isVisible())
            << c.name << ": a slot not selected is only selected";
        tapListCard(c.tapped);
        ASSERT_TRUE(m_menu->getCardInfo()->isVisible()) << c.name;
        EXPECT_EQ(m_menu->getCardInfo()->getOkLabel()->getString(), message("Equip")) << c.name;
        tapOk();
        EXPECT_EQ(team(), c.team) << c.name;
        EXPECT_EQ(page()->getLeadershipLabel()->getString(), c.label) << c.name;
        std::vector<std::string> expected;
        // A refused row expects exactly one box and the others none, so a stray message fails as
        // well.
        if (c.refused) expected.push_back(message("OverLeadership"));
        EXPECT_EQ(boxes(), expected) << c.name;
        EXPECT_TRUE(bodiesOf("equipCard").empty()) << c.name << ": nothing is saved yet";
        closeBoxes();
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(CardEquipPageTest, TheSelectedSlotMovesToTheFirstVacancyAndFallsBackToTheFirst) {
    openWith({kRank1, kRank1, kRank1, kRank1, kRank1});
    // With an empty team the first vacancy is slot 0.
    EXPECT_EQ(page()->GetNowSelectCard(), 0);
    for (int card = 1; card <= 4; ++card) {
        tapListCard(card);
        tapOk();
        // Cards 1 to 3 move the selection to slots 1 to 3. After the fourth no slot is vacant and
        // 4 % 4 = 0 gives the first again.
        EXPECT_EQ(page()->GetNowSelectCard(), card % 4) << "after card " << card;
        EXPECT_TRUE(chosen(card)) << "the team card carries the mark";
    }
    EXPECT_EQ(team(), (std::vector<int>{1, 2, 3, 4}));
    Sprite* first = page()->getTeamSlot(0);
    EXPECT_EQ(page()->getSelectMarker()->getPosition(), first->getPosition() + CardEquipPage::kMarkerOffset);

    // A fifth card takes the selected first slot.
    tapListCard(5);
    // With no vacancy left the selected slot decides: card 5 replaces card 1, which also loses its
    // mark in the list.
    tapOk();
    EXPECT_EQ(team(), (std::vector<int>{5, 2, 3, 4}));
    EXPECT_FALSE(chosen(1));
    EXPECT_EQ(page()->GetNowSelectCard(), 0);
}

TEST_F(CardEquipPageTest, TappingTheSelectedOccupiedSlotOffersUnequip) {
    openWith({kRank1, kRank2});
    putInTeam(0, logic()->GetCardManager()->FindLocalCard(1));
    putInTeam(1, logic()->GetCardManager()->FindLocalCard(2));
    m_menu->RefreshNowPage();
    buildList();
    // Slots 0 and 1 are taken, so the page starts with the first vacant one, slot 2, and the
    // occupied slot has to be selected before it can be opened.
    EXPECT_EQ(page()->GetNowSelectCard(), 2);
    TouchDispatcher::getInstance()->tap(slotPoint(1));
    EXPECT_FALSE(m_menu->getCardInfo()->isVisible()) << "the first tap selects";
    EXPECT_EQ(page()->GetNowSelectCard(), 1);
    // Only a second tap on the same slot opens the popup, now with the offer to take the card out.
    TouchDispatcher::getInstance()->tap(slotPoint(1));
    CardInfo* popup = m_menu->getCardInfo();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getOkLabel()->getString(), message("UnEquip"));
    EXPECT_EQ(popup->getCard()->getCardData()->m_slot, 2);
    tapOk();
    // The slot is left empty and the others keep their places; the card remaining is of rank 1,
    // hence 1 of 10.
    EXPECT_EQ(team(), (std::vector<int>{1, -1, -1, -1}));
    EXPECT_EQ(page()->getLeadershipLabel()->getString(), "1/10");
    EXPECT_FALSE(chosen(2));
    // The page differs from the deck now, which is what makes leaving it ask about saving.
    EXPECT_TRUE(page()->CheckPageEqCardChanged());

    // A team card tapped in the list leaves the same way.
    tapListCard(1);
    EXPECT_EQ(popup->getOkLabel()->getString(), message("UnEquip"));
    tapOk();
    EXPECT_EQ(team(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(CardEquipPageTest, DraggingATeamCardSwapsOnASlotAndLeavesOutside) {
    openWith({kRank1, kRank2, kRank3});
    for (int i = 0; i < 3; ++i) putInTeam(i, logic()->GetCardManager()->FindLocalCard(i + 1));
    m_menu->RefreshNowPage();
    buildList();
    // Drops the sounds made so far, so the check after the first drag hears that drag alone.
    takeEffects();
    // Slots 0 and 2 change places: cards 1, 2, 3 become 3, 2, 1.
    drag(slotPoint(0), slotPoint(2));
    EXPECT_EQ(team(), (std::vector<int>{3, 2, 1, -1}));
    EXPECT_FALSE(page()->getDragCard()) << "the dragged widget is gone";
    EXPECT_FALSE(takeEffects().empty());

    drag(slotPoint(1), slotPoint(3));
    EXPECT_EQ(team(), (std::vector<int>{3, -1, 1, 2})) << "onto an empty slot it moves";

    // A point outside the team slots. Cards 3 and 2 stay, of ranks 3 and 2, and cost 4 + 2 = 6.
    drag(slotPoint(2), Point(480, 600));
    EXPECT_EQ(team(), (std::vector<int>{3, -1, -1, 2})) << "outside the slots it leaves the team";
    EXPECT_EQ(page()->getLeadershipLabel()->getString(), "6/10");
    EXPECT_FALSE(chosen(1));
    EXPECT_TRUE(chosen(3));
}

TEST_F(CardEquipPageTest, AListCardDroppedOnAnOccupiedSlotTakesItsPlace) {
    openWith({kRank1, kRank2, kRank3});
    putInTeam(0, logic()->GetCardManager()->FindLocalCard(1));
    m_menu->RefreshNowPage();
    buildList();
    Point from = cardPoint(positionOf(3));
    press(from);
    // Pulling the card up by 100 lifts it out of the list. The steps are written out instead of
    // using drag(), so that the lifted card can be checked before the drop.
    moveTo(from + Point(0, 100));
    ASSERT_TRUE(m_menu->getDragCard());
    moveTo(slotPoint(0));
    release(slotPoint(0));
    EXPECT_EQ(team(), (std::vector<int>{3, -1, -1, -1}));
    EXPECT_TRUE(chosen(3));
    EXPECT_FALSE(chosen(1)) << "the occupant left the team";
}

// The deck follows the answer and not the request: the first row sends cards 1 and 2 but is
// answered 2 and 1, and the swapped order is what gets saved and shown. Places missing from the
// answer become empty. In the other rows the deck keeps card 1 alone.
TEST_F(CardEquipPageTest, TheSaveSendsTheTeamAndTheAnswerDecidesTheDeck) {
    const struct {
        const char* name;
        // Null stands for a failed connection, which is scripted as a failure instead of an
        // answer.
        const char* answer;
        std::vector<int> deck;
        // Message keys, turned into the shown texts just before they are compared.
        std::vector<std::string> boxes;
    } kCases[] = {
        {"accepted",
         "<EquipCardResult><result>1</result><card1>2</card1><card2>1</card2></EquipCardResult>",
         {2, 1, -1, -1},
         {}},
        {"refused",
         "<EquipCardResult><result>-1</result></EquipCardResult>",
         {1, -1, -1, -1},
         {"TaskDoneError-1"}},
        {"over leadership",
         "<EquipCardResult><result>-2</result></EquipCardResult>",
         {1, -1, -1, -1},
         {"OverLeadership"}},
        {"another result", "<EquipCardResult><result>7</result></EquipCardResult>", {1, -1, -1, -1}, {}},
        {"no XML", "busy", {1, -1, -1, -1}, {"TransferringError1"}},
        {"a transport failure", nullptr, {1, -1, -1, -1}, {"TransferringError1"}},
    };
    for (const auto& c : kCases) {
        clearCards();
        m_role->m_deck.clear();
        freshWeb();
        if (c.answer) {
            m_web->addAnswer(cardUrl("equipCard"), c.answer);
        } else {
            m_web->addFailure(cardUrl("equipCard"), "connection refused");
        }
        openWith({kRank1, kRank2});
        putInTeam(0, logic()->GetCardManager()->FindLocalCard(1));
        m_menu->RefreshNowPage();
        buildList();
        // Card 1 is in the saved team already, so this one goes to the vacant second slot and
        // makes the page differ from the deck.
        tapListCard(2);
        tapOk();
        EXPECT_EQ(team(), (std::vector<int>{1, 2, -1, -1})) << c.name;
        tap(page()->getSaveButton());
        EXPECT_EQ(bodiesOf("equipCard"),
                  (std::vector<std::string>{"uid=10001&cardSlot1=1&cardSlot2=2&cardSlot3=-1&cardSlot4=-1"}))
            << c.name;
        frames(2);
        EXPECT_EQ(savedTeam(), c.deck) << c.name;
        // Rows answered without a box, which includes the unknown result 7: there the unsaved card
        // 2 is dropped from the page.
        if (c.answer && c.boxes.empty()) {
            EXPECT_EQ(team(), c.deck) << c.name << ": the page shows the deck";
        }
        // Picks the rows with a negative result, which show a box and also set the page back to
        // the saved team.
        if (c.answer && std::string(c.answer).find("result>-") != std::string::npos) {
            EXPECT_EQ(team(), c.deck) << c.name << ": back to the saved team";
        }
        std::vector<std::string> expected;
        for (const std::string& key : c.boxes) expected.push_back(message(key.c_str()));
        EXPECT_EQ(boxes(), expected) << c.name;
        closeBoxes();
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(CardEquipPageTest, ASaveSentOnLeavingSetsTheDeckWhenItAnswers) {
    m_web->addAnswer(cardUrl("equipCard"),
                     "<EquipCardResult><result>1</result><card1>1</card1></EquipCardResult>");
    openWith({kRank1});
    tapListCard(1);
    tapOk();
    // Answers are held only from here on, so the save stays open while the page is replaced.
    m_web->holdAnswers(true);
    tapTab(CardMenuScene::kEvolvePage);
    ASSERT_TRUE(confirmBox());
    tap(confirmBox()->getOkButton());
    frames(1);
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kEvolvePage) << "the page goes at once";
    EXPECT_EQ(bodiesOf("equipCard").size(), 1u);
    // Sending alone must not touch the deck; it changes when the answer arrives.
    EXPECT_TRUE(savedTeam() == (std::vector<int>{-1, -1, -1, -1}));
    // The page that sent the save is gone by now, so handling the answer must not depend on it.
    m_web->releaseAll();
    frames(2);
    EXPECT_EQ(savedTeam(), (std::vector<int>{1, -1, -1, -1}));
}

TEST_F(CardEquipPageTest, UnsavedChangesAskBeforeTheFateViewAndTheSaveThenSwitches) {
    m_web->addAnswer(cardUrl("equipCard"),
                     "<EquipCardResult><result>1</result><card1>1</card1></EquipCardResult>");
    m_web->addAnswer(cardUrl("getFateCard"), "<GetFateCardResult><result>1</result></GetFateCardResult>");
    openWith({kRank1});
    tapListCard(1);
    tapOk();
    tap(page()->getFateButton());
    MessageBox3* box = confirmBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getMessageLabel()->getString(), message("CardEquipNotSaved"));
    EXPECT_EQ(page()->getView(), CardEquipPage::kTeamView);
    // Held so that the moment between sending the save and its answer can be looked at.
    m_web->holdAnswers(true);
    tap(box->getOkButton());
    frames(2);
    EXPECT_EQ(bodiesOf("equipCard").size(), 1u);
    EXPECT_EQ(page()->getView(), CardEquipPage::kTeamView) << "it switches once the save answers";
    // The first release answers the save, which switches the view and asks for the fate cards.
    // That request is held too, so it needs a second release.
    m_web->releaseAll();
    frames(2);
    m_web->releaseAll();
    frames(2);
    EXPECT_EQ(savedTeam(), (std::vector<int>{1, -1, -1, -1}));
    EXPECT_EQ(page()->getView(), CardEquipPage::kFateView);
    // The button's tag holds the view currently shown and changes along with it.
    EXPECT_EQ(page()->getFateButton()->getTag(), CardEquipPage::kFateView);
    EXPECT_EQ(page()->getFateCaption()->getString(), message("CardEquip4"));
    EXPECT_EQ(bodiesOf("getFateCard"), std::vector<std::string>{"uid=10001"});
    EXPECT_FALSE(page()->getTeamSlot(0)->isVisible());
    EXPECT_TRUE(page()->getFateScroll()->isVisible());
}

TEST_F(CardEquipPageTest, TheAwakenButtonAsksAboutUnsavedChangesAndOpensThePageUnsaved) {
    openWith({kRank1});
    // Nothing has been changed yet, so the page opens without a question.
    tap(page()->getAwakeButton());
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kOtherPage) << "nothing to ask";

    // The menu has moved to the other page, so it is opened anew for the second half. The card
    // added earlier is still held and need not be added again.
    Director::getInstance()->popScene();
    frames(1);
    openMenu();
    buildList();
    tapListCard(1);
    tapOk();
    tap(page()->getAwakeButton());
    ASSERT_TRUE(confirmBox());
    // Unlike the questions for the tabs and the fate view, OK here goes on without saving, so no
    // team request may appear.
    tap(confirmBox()->getOkButton());
    frames(1);
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kOtherPage);
    EXPECT_TRUE(bodiesOf("equipCard").empty()) << "the player chose to leave it unsaved";
}

TEST_F(CardEquipPageTest, TheTutorialMovesWhenThePageOpensAndWhenACardIsEquipped) {
    addCard(1, kRank1, 5);
    // Set before the menu opens, because opening the page is what moves the tutorial on.
    Tutorial::setTutorialStep(CardEquipPage::kOpenTutorialStep, true);
    openMenu();
    buildList();
    EXPECT_EQ(Tutorial::getTutorialStep(), CardEquipPage::kEquipTutorialStep);
    // Both handlers are called directly and in this order: the first names the card and the second
    // confirms it, which equips it and advances the tutorial by one step.
    page()->CardBeTouched(entry(0).m_card.get());
    page()->CardBeTouchedOk();
    EXPECT_EQ(Tutorial::getTutorialStep(), CardEquipPage::kEquipTutorialStep + 1);
    EXPECT_EQ(team(), (std::vector<int>{1, -1, -1, -1}));
}
