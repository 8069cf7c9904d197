// The drag manager between the card menu's list and a page's drop slots:
// card slots of a recording page put over the transfer page, head slots of
// the guild-battle attendance page's, dragged with injected touches.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Creature.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardFilter.h"
#include "Client/CardMenu/CardSlot.h"
#include "Client/CardMenu/CardTransferPage.h"
#include "Client/CardMenu/ICardDragScene.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/GBAttend.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/Support/StandInLog.h"
#include "Model/CardData.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touch.h"

using namespace engine;

namespace {

// World point at a node's centre, for aiming touches. getBoundingBox() is expressed in the
// parent's coordinates, so the parent does the conversion and the node has to be attached to one
// already.
Point middleOf(Node* node) {
    Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(Point(box.getMidX(), box.getMidY()));
}

// A page with one head that refuses every card.
class RefusingPage : public Layer, public ICardDragScene {
public:
    static RefusingPage* create() { return engine::create<RefusingPage>(); }
    bool init() override {
        if (!Layer::init()) return false;
        m_head = SmallHead::Load();
        m_head->setPosition(480, 400);
        addChild(m_head.get());
        return true;
    }
    // The manager asks this after a drop on the head. The answer false has to leave both the head
    // and the card's mark in the list untouched.
    bool putCard(int, CreatureCard*) override { return false; }
    void removeCard(int, const std::shared_ptr<Creature>&) override { ++removed; }
    void initDragManager(CardDragManager* manager) override { manager->addSlot(m_head.get()); }
    RefPtr<SmallHead> m_head;
    int removed = 0;

protected:
    RefusingPage() = default;
};

// Two card slots, source and target, placed as the transfer page's were,
// recording what reaches them (StandInLog).
class SlotPage : public Layer, public ICardDragScene {
public:
    static SlotPage* create() { return engine::create<SlotPage>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setContentSize(Size(860, 230));
        // The loop order settles the slot numbers used by the tests: x 280 becomes slot 0, the
        // source, and x 580 becomes slot 1, the target. Both positions are local to the 860 by 230
        // page.
        for (float x : {280.0f, 580.0f}) {
            Sprite* slot = Sprite::create("ui/cardmenu/kapaikuang.png");
            slot->setPosition(x, 115);
            addChild(slot);
            m_slots.emplace_back(slot);
        }
        return true;
    }
    // Accepts the card and logs the slot position followed by the card's collection slot, so card
    // 1 put in slot 0 reads "putCard 0 1".
    bool putCard(int position, CreatureCard* card) override {
        StandInLog::record("putCard " + std::to_string(position) + " " +
                           std::to_string(card->getCardData()->m_slot));
        return true;
    }
    // Logs the creature id here, not the collection slot as putCard does: card 2 leaving slot 1
    // reads "removeCard 1 2003". A null creature is logged as "none" instead of being
    // dereferenced.
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override {
        StandInLog::record("removeCard " + std::to_string(position) + " " +
                           (creature ? std::to_string(creature->m_creatureId) : "none"));
    }
    // The order of these addSlot calls gives the positions that come back in putCard and
    // removeCard, so it has to follow m_slots.
    void initDragManager(CardDragManager* manager) override {
        for (const RefPtr<Sprite>& slot : m_slots) manager->addSlot(slot.get());
    }
    Sprite* getSourceSlot() const { return m_slots[0].get(); }
    Sprite* getTargetSlot() const { return m_slots[1].get(); }

protected:
    SlotPage() = default;

private:
    std::vector<RefPtr<Sprite>> m_slots;
};

}  // namespace

class CardDragManagerTest : public CardMenuTest {
protected:
    // Collection slots run from 1 to 5 and creature ids from 2002 to 2006, while m_cards counts
    // from 0. So m_cards[1] and points(1) belong to card 2, whose creature id is 2003.
    void SetUp() override {
        CardMenuTest::SetUp();
        for (int slot = 1; slot <= 5; ++slot)
            m_cards.push_back(addCard(slot, 2001 + slot, 1 + slot % 5, 10 * slot));
    }
    CardDragManager& manager() const { return *m_menu->getDragManager(); }
    // at() throws on a position the manager has no slot for, so a page that registered too few
    // slots fails the test instead of reading past the end.
    const CardSlot& slot(int position) const { return *manager().getSlots().at(position); }
    // A list card dragged up onto a point and dropped there.
    void dragFromList(size_t position, const Point& to) {
        Point from = cardPoint(position);
        press(from);
        // The finger first goes straight up by 90 points and then heads for the target, so the
        // drag leaves the list the same way wherever the target lies.
        moveTo(Point(from.x, from.y + 90));
        moveTo(to);
        release(to);
    }
    // Drags something that already sits in a slot or head. It moves to the target in one step,
    // without the upward leg of dragFromList.
    static void dragFrom(const Point& from, const Point& to) {
        press(from);
        moveTo(to);
        release(to);
    }
    int points(int position) const { return m_cards[position]->getBattlePoint(); }

    std::vector<std::shared_ptr<CardData>> m_cards;
};

class CardSlotDragTest : public CardDragManagerTest {
protected:
    void SetUp() override {
        CardDragManagerTest::SetUp();
        openMenu(CardMenuScene::kTransferPage);
        buildList();
        ASSERT_TRUE(dynamic_cast<CardTransferPage*>(m_menu->getPageNode()));
        // The page is held by a plain pointer; being a child of the menu is what keeps it alive
        // during the test.
        m_page = SlotPage::create();
        m_menu->addChild(m_page);
        m_page->setPosition(m_menu->getPageNode()->getPosition());
        // This is the menu's own manager, pointed away from the transfer page to the SlotPage, so
        // that drags started in the menu's list end in the recording slots. It comes after the
        // page is placed, since the tests aim at the slots' world positions.
        manager().init(m_menu, m_page, CardDragManager::kCardMode);
        // Drops whatever was recorded during setup, so a test's first takeCalls() returns just its
        // own calls.
        takeCalls();
    }
    Point source() const { return middleOf(m_page->getSourceSlot()); }
    Point target() const { return middleOf(m_page->getTargetSlot()); }
    // Collection slot of the card held at a position, or -1 when it is empty. Collection slots
    // start at 1 here, so -1 cannot be mistaken for a card.
    int heldSlot(int position) const {
        const CardSlot& held = slot(position);
        return held.m_card ? held.m_card->getCardData()->m_slot : -1;
    }

    SlotPage* m_page = nullptr;
};

TEST_F(CardSlotDragTest, ACardDroppedOnASlotSitsInItsMiddleAndIsMarkedInTheList) {
    dragFromList(0, source());
    ASSERT_EQ(heldSlot(0), 1);
    CreatureCard* held = slot(0).m_card.get();
    EXPECT_EQ(held->getParent(), m_page->getSourceSlot());
    // The card is now a child of the slot, so this position is in the slot's own coordinates and
    // does not depend on where the page lies.
    EXPECT_EQ(held->getPosition(), Point(60, 80));
    EXPECT_FALSE(slot(0).m_wasSelected);
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"putCard 0 1"}));
    EXPECT_FALSE(m_menu->getDragCard());
    EXPECT_NE(held, entry(0).m_card.get()) << "a widget of its own; the list keeps its card";
}

TEST_F(CardSlotDragTest, ADropOnAnOccupiedSlotReplacesItsCardWhoseMarkReturns) {
    // Card 2 starts out marked and card 1 does not, so the two replacements below show both
    // outcomes: the mark goes back to the value kept in m_wasSelected, not simply to off.
    m_menu->SetCardSelected(2, true);
    dragFromList(1, target());
    EXPECT_TRUE(slot(1).m_wasSelected);
    dragFromList(0, target());
    EXPECT_EQ(heldSlot(1), 1);
    EXPECT_TRUE(selected(2)) << "selected before it was put in";
    dragFromList(2, target());
    EXPECT_EQ(heldSlot(1), 3);
    EXPECT_FALSE(selected(1)) << "unselected before it was put in";
    // The old card is removed before the new one is put in, so a page that keeps totals or one
    // card per slot can rely on that order. The ids 2003 and 2002 are cards 2 and 1.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"putCard 1 2", "removeCard 1 2003", "putCard 1 1",
                                                     "removeCard 1 2002", "putCard 1 3"}));
}

TEST_F(CardSlotDragTest, ACardDroppedWhileInAnotherSlotMovesThere) {
    dragFromList(0, source());
    // The same list entry is dragged again while its card sits in slot 0. The card may be in one
    // slot at a time, so slot 0 is emptied, and the mark stays on because the card is still in
    // use.
    dragFromList(0, target());
    EXPECT_EQ(heldSlot(0), -1);
    EXPECT_EQ(heldSlot(1), 1);
    EXPECT_TRUE(selected(1));
}

TEST_F(CardSlotDragTest, ACardDroppedOutsideTheSlotsGoesAway) {
    dragFromList(0, Point(480, 500));
    EXPECT_EQ(heldSlot(0), -1);
    EXPECT_EQ(heldSlot(1), -1);
    EXPECT_FALSE(m_menu->getDragCard());
    EXPECT_FALSE(selected(1));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(CardSlotDragTest, ACardLeavesItsSlotOnceTheFingerMovedMoreThanFifteenPoints) {
    const struct {
        // The limit itself does not count as leaving: 15 points keep the card in its slot, 15.1
        // take it out.
        float distance;
        bool leaves;
    } kCases[] = {{15, false}, {15.1f, true}};
    for (const auto& c : kCases) {
        dragFromList(0, source());
        // Clears the "putCard" of the drag above, and in the second round also what unloading at
        // the end of the first round recorded.
        takeCalls();
        press(source());
        EXPECT_EQ(manager().getTouchedSlot(), 0);
        moveTo(source() + Point(c.distance, 0));
        EXPECT_EQ(heldSlot(0) == -1, c.leaves) << c.distance;
        EXPECT_EQ(m_menu->getDragCard() != nullptr, c.leaves) << c.distance;
        if (c.leaves) {
            EXPECT_EQ(takeCalls(), (std::vector<std::string>{"removeCard 0 2002"}));
            EXPECT_FALSE(selected(1)) << "its mark back to what it was";
            moveTo(target());
            EXPECT_EQ(m_menu->getDragCard()->getPosition(), target()) << "it follows the finger";
        }
        // In the 15 point case the finger lifts where it stopped and the card stays in slot 0. In
        // the other case it lifts over the target, so the card ends in slot 1.
        release(c.leaves ? target() : source() + Point(c.distance, 0));
        EXPECT_EQ(manager().getTouchedSlot(), -1);
        if (c.leaves) EXPECT_EQ(heldSlot(1), 1) << "dropped on the other slot";
        // Empties both slots, whichever one holds the card, so the next case starts from the same
        // state.
        manager().unLoadCreature(0);
        manager().unLoadCreature(1);
    }
}

TEST_F(CardSlotDragTest, WithoutOwnerPageOrCardNothingHappens) {
    CardDragManager idle;
    // RefPtr takes a reference of its own, so the release() below gives back the one from new and
    // leaves the RefPtr as the sole owner.
    RefPtr<Touch> touch(new Touch(7, source()));
    touch->release();
    EXPECT_FALSE(idle.putCard(entry(0).m_card.get(), touch.get()));
    EXPECT_FALSE(idle.onTouchBegan(touch.get()));
    // Without a menu or a page init() leaves the manager in kNotStarted.
    idle.init(nullptr, m_page, CardDragManager::kCardMode);
    EXPECT_EQ(idle.getMode(), CardDragManager::kNotStarted);
    idle.init(m_menu, nullptr, CardDragManager::kCardMode);
    EXPECT_EQ(idle.getMode(), CardDragManager::kNotStarted);

    EXPECT_FALSE(manager().putCard(nullptr, touch.get()));
    EXPECT_FALSE(manager().putHead(entry(0).m_card.get(), touch.get())) << "no heads here";
    // The positions just outside the two valid ones, 0 and 1. They have to be ignored without a
    // removeCard reaching the page.
    manager().unLoadCreature(-1);
    manager().unLoadCreature(2);
    EXPECT_TRUE(takeCalls().empty());
}

class CardHeadDragTest : public CardDragManagerTest {
protected:
    void SetUp() override {
        CardDragManagerTest::SetUp();
        // Set before the menu opens and its list is built, so that the attendance filter already
        // finds card 5 taken.
        m_cards[4]->m_gbAttend = 1;
        openMenu();
        auto scene = std::make_shared<GuildBattleSceneData>();
        // The requirement equals card 2's own battle points. Card 2 is still listed, which shows
        // that meeting the number exactly is enough.
        scene->m_bpReq = points(1);
        m_menu->onSwitchGBAttendPage(scene);
        buildList();
        m_page = dynamic_cast<GBAttend*>(m_menu->getPageNode());
        ASSERT_TRUE(m_page);
    }
    Point head(int position) const { return middleOf(m_page->getHead(position)); }
    int headSlot(int position) const { return m_page->getHead(position)->getCardIndex(); }

    GBAttend* m_page = nullptr;
};

TEST_F(CardHeadDragTest, TheAttendancePageListsStrongEnoughCardsOutsideTheGuildBattle) {
    EXPECT_EQ(shownSlots(), (std::vector<int>{2, 3, 4})) << "card 1 is too weak, card 5 attends";
    ASSERT_EQ(m_menu->getFilters().size(), 1u);
    EXPECT_EQ(m_menu->getFilters()[0]->m_name, GBAttend::kFilterName);
}

TEST_F(CardHeadDragTest, TotalsFollowPutReplaceMoveAndDragOut) {
    // List positions still count the filtered card 1, so position 1 is card 2 and position 3 is
    // card 4. That matches the index of points().
    dragFromList(1, head(0));
    EXPECT_EQ(headSlot(0), 2);
    EXPECT_EQ(m_page->getHead(0)->getCreature()->m_creatureId, 2003);
    EXPECT_EQ(m_page->getTotal(), points(1));
    EXPECT_TRUE(selected(2));

    dragFromList(2, head(0));
    EXPECT_EQ(headSlot(0), 3) << "replaced";
    EXPECT_EQ(m_page->getTotal(), points(2));
    EXPECT_FALSE(selected(2));
    EXPECT_TRUE(selected(3));

    // Card 3 moves from head 0 to head 2. The total stays at points(2), so it is neither counted
    // twice nor lost on the way.
    dragFromList(2, head(2));
    EXPECT_EQ(headSlot(0), SmallHead::kEmptyIndex) << "moved: its old head cleared";
    EXPECT_EQ(headSlot(2), 3);
    EXPECT_EQ(m_page->getTotal(), points(2));

    dragFromList(3, head(1));
    EXPECT_EQ(m_page->getTotal(), points(2) + points(3));
    // The point lies off the heads, so the card is let go: the total falls from points(2) +
    // points(3) back to points(2).
    dragFrom(head(1), Point(480, 560));
    EXPECT_EQ(headSlot(1), SmallHead::kEmptyIndex) << "dragged out to nowhere";
    EXPECT_EQ(m_page->getTotal(), points(2));
    EXPECT_FALSE(selected(4)) << "a card out of its head loses its list mark";
    EXPECT_FALSE(m_menu->getDragHead());

    dragFrom(head(2), head(3));
    EXPECT_EQ(headSlot(2), SmallHead::kEmptyIndex);
    EXPECT_EQ(headSlot(3), 3) << "from one head to another";
    EXPECT_EQ(m_page->getTotal(), points(2));
    EXPECT_TRUE(selected(3));
}

TEST_F(CardHeadDragTest, WithTouchesOffHeadsOnlyTakeDrops) {
    manager().setTouchEnabled(false);
    // The drag starts in the list, not on a head, so switching off the manager's touches does not
    // stop it.
    dragFromList(1, head(0));
    EXPECT_EQ(headSlot(0), 2);
    dragFrom(head(0), Point(480, 560));
    EXPECT_EQ(headSlot(0), 2) << "it cannot be dragged off";
    EXPECT_EQ(m_page->getTotal(), points(1));
}

TEST_F(CardHeadDragTest, APageThatRefusesLeavesTheTargetHeadAsItWas) {
    RefusingPage* refusing = RefusingPage::create();
    m_menu->addChild(refusing);
    // Points the menu's manager at the refusing page in head mode, replacing the attendance page's
    // heads as drop targets.
    manager().init(m_menu, refusing, CardDragManager::kHeadMode);
    dragFromList(1, middleOf(refusing->m_head.get()));
    EXPECT_EQ(refusing->m_head->getCardIndex(), SmallHead::kEmptyIndex);
    EXPECT_FALSE(selected(2));
}
