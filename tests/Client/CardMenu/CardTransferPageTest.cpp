// The transfer page through the card menu: two cards dragged into the
// source and target slots, the preview and cost, the list narrowed to the
// placed creature, and the transfer with its answers.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardTransferPage.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty string, not a failure here.
std::string answerFile(const std::string& name) {
    std::ifstream in(std::string(VELMORA_ANSWERS) + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A node's position is in its parent's space, and it is the middle for a node anchored at its
// centre.
Point middleOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

class CardTransferPageTest : public CardMenuTest {
protected:
    // Looked up on each call, because every open() makes a new menu; null when the current page is
    // of another type.
    CardTransferPage* page() const { return dynamic_cast<CardTransferPage*>(m_menu->getPageNode()); }
    // The two extra values are set after the card has joined the collection, which works because
    // both hold the same object.
    std::shared_ptr<CardData> card(int slot, int creature, int star, int level, int halfStars, int awake) {
        std::shared_ptr<CardData> added = addCard(slot, creature, star, level);
        added->m_semiPentacle = halfStars;
        added->m_awake = awake;
        return added;
    }
    void open() {
        openMenu(CardMenuScene::kTransferPage);
        buildList();
    }
    size_t positionOf(int cardSlot) const {
        for (size_t i = 0; i < m_menu->getCards().size(); ++i) {
            if (entry(i).m_card && entry(i).m_card->getCardData()->m_slot == cardSlot) return i;
        }
        // The failure is recorded and position 0 returned, so the caller goes on with the first
        // entry.
        ADD_FAILURE() << "no entry of card " << cardSlot;
        return 0;
    }
    // A list card dragged up and dropped on a slot; the list rebuilt.
    void drop(int cardSlot, Sprite* slot) {
        // The position is searched for at each drop, since an earlier placement may have narrowed
        // the list and shifted its entries.
        Point from = cardPoint(positionOf(cardSlot));
        press(from);
        // The drag starts with a move straight up from the card and reaches the slot in a second
        // move.
        moveTo(from + Point(0, 90));
        moveTo(middleOf(slot));
        release(middleOf(slot));
        // Placing a card starts the list's build again, and it must end before entries are read or
        // dragged.
        buildList();
    }
    // Position 1 is the source and 2 the target; values 0, 1 and 2 are level, half stars and
    // awake.
    std::vector<std::string> after(int position) const {
        std::vector<std::string> texts;
        for (int value = 0; value < 3; ++value) texts.push_back(page()->getTo(position, value)->getString());
        return texts;
    }
    // The one-button boxes anywhere over the menu.
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        collect(m_menu, texts);
        return texts;
    }
    // Walks the whole tree below the node, depth first, so a box is found whichever child it was
    // added to.
    static void collect(Node* node, std::vector<std::string>& texts) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
            collect(child, texts);
        }
    }
};

// With 75 diamonds, star 4 costs 50 and stays white, star 5 costs 100 and turns red, and a star
// without a price shows 0 in white. With no source to compare, the target keeps its own 12, 3 and
// 1, and the button stays disabled.
TEST_F(CardTransferPageTest, ATargetAloneShowsItsOwnValuesAndTheCostByItsStar) {
    const struct {
        const char* name;
        int star;
        const char* cost;
        Color3B colour;
    } kCases[] = {
        {"star 4", 4, "50", {255, 255, 255}},
        {"star 5, more than the 75 diamonds", 5, "100", {255, 0, 0}},
        {"no such star", 7, "0", {255, 255, 255}},
    };
    for (const auto& c : kCases) {
        card(1, 2001, c.star, 12, 3, 1);
        open();
        EXPECT_FALSE(page()->getTransferButton()->isEnabled()) << c.name;
        drop(1, page()->getTargetSlot());
        ASSERT_TRUE(page()->getTargetCard()) << c.name;
        EXPECT_EQ(page()->getCostLabel()->getString(), c.cost) << c.name;
        EXPECT_EQ(page()->getCostLabel()->getColor(), c.colour) << c.name;
        EXPECT_EQ(after(2), (std::vector<std::string>{"12", "3", "1"})) << c.name;
        EXPECT_TRUE(page()->getFrom(2, 0)->isVisible()) << c.name;
        EXPECT_FALSE(page()->getFrom(1, 0)->isVisible()) << c.name;
        EXPECT_FALSE(page()->getTransferButton()->isEnabled()) << c.name << ": no source yet";
        // The next case opens its own menu and adds a card with slot 1 again, so this menu and
        // this card have to go first.
        Director::getInstance()->popScene();
        frames(1);
        logic()->GetCardManager()->MoveLocalCard(1);
    }
}

// The higher value is picked for each of the three separately: level 30 over 10 from the source,
// half stars 4 over 2 from the target, awake 1 over 0 from the source. Star 3 costs 30, within the
// 75 diamonds, so the button is enabled.
TEST_F(CardTransferPageTest, TheTargetTakesTheHigherOfBothCardsValues) {
    card(1, 2001, 3, 30, 2, 1);
    card(2, 2001, 3, 10, 4, 0);
    open();
    drop(1, page()->getSourceSlot());
    drop(2, page()->getTargetSlot());
    EXPECT_EQ(page()->getFrom(1, 0)->getString(), "30");
    EXPECT_EQ(page()->getFrom(2, 1)->getString(), "4");
    EXPECT_EQ(after(2), (std::vector<std::string>{"30", "4", "1"}));
    EXPECT_TRUE(page()->getTransferButton()->isEnabled());
    EXPECT_EQ(page()->getCostLabel()->getString(), "30");
}

// Cards 1 and 3 share creature 2001 and card 2 is of 2002, so placing card 1 hides card 2 alone.
TEST_F(CardTransferPageTest, APlacedCardNarrowsTheListToItsCreatureUntilBothSlotsAreEmpty) {
    card(1, 2001, 1, 1, 0, 0);
    card(2, 2002, 1, 1, 0, 0);
    card(3, 2001, 1, 1, 0, 0);
    open();
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 2, 3}));
    drop(1, page()->getSourceSlot());
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 3}));
    // Card 1 is still listed after being placed, which is what lets it be dragged again from the
    // list to the other slot.
    drop(1, page()->getTargetSlot());
    EXPECT_FALSE(page()->getSourceCard()) << "the same card moves to the other slot";
    ASSERT_TRUE(page()->getTargetCard());
    EXPECT_EQ(page()->getTargetCard()->getCardData()->m_slot, 1);
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 3}));

    // Dragged out of its slot, away from both.
    Point held = middleOf(page()->getTargetSlot());
    // The placed card is picked up with a short sideways move, then let go at a point outside both
    // slots, which empties the target slot and brings the whole list back.
    press(held);
    moveTo(held + Point(20, 0));
    moveTo(Point(480, 600));
    release(Point(480, 600));
    buildList();
    EXPECT_FALSE(page()->getTargetCard());
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(page()->getTransferButton()->isEnabled());
}

// Runs one transfer for each answer in the same fixture, so every case must put back what it
// changed. A success copies the higher values to the target, raises one event and updates the
// diamonds; a refusal leaves all of that alone and shows one box.
TEST_F(CardTransferPageTest, TheTransferSendsBothSlotsAndItsAnswerDecides) {
    const struct {
        const char* name;
        std::string answer;
        // These are message keys, turned into texts by GameRes at the check. Results 1 and 2 have
        // their own key, while 5 gets the general one.
        std::vector<std::string> boxes;
        bool transferred;
    } kCases[] = {
        {"transferred", answerFile("transferCard.xml"), {}, true},
        {"result 1",
         "<TransferCardResult><result>1</result></TransferCardResult>",
         {"CardTransferError1"},
         false},
        {"result 2",
         "<TransferCardResult><result>2</result></TransferCardResult>",
         {"CardTransferError2"},
         false},
        {"result 5",
         "<TransferCardResult><result>5</result></TransferCardResult>",
         {"CardTransferError"},
         false},
    };
    recordLocal({186});
    for (const auto& c : kCases) {
        // Comes before addAnswer, so that the answer is queued for this case's request and
        // bodiesOf does not count those of earlier cases.
        freshWeb();
        m_web->addAnswer(cardUrl("transferCard"), c.answer);
        std::shared_ptr<CardData> target = card(2, 2001, 3, 10, 4, 0);
        card(1, 2001, 3, 30, 2, 1);
        open();
        drop(1, page()->getSourceSlot());
        drop(2, page()->getTargetSlot());
        CreatureCard* widget = page()->getTargetCard();
        // Counted before the transfer, as the measure for the sparkle having been removed later.
        size_t children = widget->getChildren().size();
        // Drops the sounds made while dragging, so the count further down covers the transfer
        // alone.
        takeEffects();
        tap(page()->getTransferButton());
        // The second tap comes before any frame is stepped, while the first request is still
        // unanswered, and must not send another.
        tap(page()->getTransferButton());
        frames(2);
        EXPECT_EQ(bodiesOf("transferCard"), std::vector<std::string>{"uid=10001&cardSlotFrom=1&cardSlotTo=2"})
            << c.name << ": one request at a time";
        std::vector<std::string> expected;
        for (const std::string& key : c.boxes) expected.push_back(GameRes::resGetUIMessage(key));
        EXPECT_EQ(boxes(), expected) << c.name;
        EXPECT_EQ(target->m_level, c.transferred ? 30 : 10) << c.name;
        EXPECT_EQ(target->m_awake, c.transferred ? 1 : 0) << c.name;
        EXPECT_EQ(m_raisedIds.size(), c.transferred ? 1u : 0u) << c.name;
        // The 25 is not 75 less the 30 shown as the cost for star 3, which would be 45; it belongs
        // to the contents of transferCard.xml, so the two have to change together.
        EXPECT_EQ(m_role->m_diamond, c.transferred ? 25 : 75) << c.name;
        if (c.transferred) {
            EXPECT_EQ(m_menu->getDiamondLabel()->getString(), "25");
            // The creature behind the placed widget has to be refreshed too, not just the card's
            // data.
            EXPECT_EQ(widget->getCreature()->m_level, 30);
            std::vector<std::string> effects = takeEffects();
            EXPECT_EQ(std::count(effects.begin(), effects.end(), CardTransferPage::kDoneSound), 2)
                << "once for each card";
            // At 1/60 s a frame this is two seconds, enough for the sparkle to end and leave the
            // widget with its earlier number of children.
            frames(120);
            EXPECT_EQ(widget->getChildren().size(), children) << "the sparkle gone at its end";
            EXPECT_EQ(after(2), (std::vector<std::string>{"30", "4", "1"}));
        }
        Director::getInstance()->popScene();
        frames(1);
        // Both slots are used again by the next case, and the recorded events and the diamonds
        // have to start from none and 75 for its checks to hold.
        logic()->GetCardManager()->MoveLocalCard(1);
        logic()->GetCardManager()->MoveLocalCard(2);
        m_raisedIds.clear();
        m_role->m_diamond = 75;
    }
}
