// The card collection: finding, removing and ordering cards, where cards
// are in use, leadership costs, and the heads and card widgets built from
// card records.
#include <climits>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/CardData.h"
#include "Model/RandomCardData.h"
#include "PlayerRecordsTest.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"

namespace {

// Checks a card collection and the widgets built from its records. Several tests fill a local
// CardManager with records from card(), act on it and read the resulting order back through
// slots(). The equip, training, fate and offer tests call static functions instead, which answer
// from a role passed in or from records that reply() must have loaded beforehand. The widget tests
// hand a record to a factory and then inspect the returned node, and for heads the record as well,
// since that factory writes to it.
std::shared_ptr<CardData> card(int slot, int cardId, int star, int level = 1) {
    auto made = std::make_shared<CardData>();
    made->m_slot = slot;
    made->m_cardIndex = cardId;
    made->m_star = star;
    made->m_level = level;
    return made;
}

// The collection's order as slot numbers. Duplicates appear as often as they are held, so a single
// vector comparison checks membership and order together.
std::vector<int> slots(const CardManager& cards) {
    std::vector<int> found;
    for (const auto& c : cards.getCards()) found.push_back(c->m_slot);
    return found;
}

using CardManagerTest = PlayerRecordsTest;

// Stars 2, 3 and 4 cost 2, 4 and 5. The remaining rows cost 1, five stars among them, and so do
// zero, negative and huge values, so callers need no range check of their own.
TEST(CardLeadership, CostsByStarWithEveryOtherStarCostingOne) {
    const struct {
        int star, cost;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 1}, {0, 1}, {6, 1}, {-3, 1}, {INT_MAX, 1}};
    for (const auto& c : cases) EXPECT_EQ(CardManager::GetLeaderShipByRank(c.star), c.cost) << c.star;
}

TEST_F(CardManagerTest, CardsAreFoundAndRemovedBySlot) {
    CardManager cards;
    cards.appendCard(card(3, 2001, 1));
    cards.appendCard(card(8, 2003, 2));
    // A second record on slot 3. The collection accepts it, so lookups and removals have to settle
    // on the first match in order.
    cards.appendCard(card(3, 2007, 3));
    cards.appendCard(nullptr);
    EXPECT_EQ(cards.getCards().size(), 3u) << "no null records";
    EXPECT_EQ(cards.FindLocalCard(3)->m_cardIndex, 2001) << "the first of a slot";
    EXPECT_FALSE(cards.FindLocalCard(99));
    cards.MoveLocalCard(99);
    EXPECT_EQ(slots(cards), (std::vector<int>{3, 8, 3}));
    // One call takes out one record: {3, 8, 3} becomes {8, 3}, and the lookup below then reaches
    // the 2007 record that the first one had hidden.
    cards.MoveLocalCard(3);
    EXPECT_EQ(slots(cards), (std::vector<int>{8, 3}));
    EXPECT_EQ(cards.FindLocalCard(3)->m_cardIndex, 2007);
}

TEST_F(CardManagerTest, TheSecondFinderMatchesCreatureAndStarOutsideTheExcludedSlots) {
    CardManager cards;
    // Slots 1 and 3 hold the same creature at the same star, so excluding slot 1 moves the answer
    // to slot 3 and excluding both leaves none. Slot 2 differs by star and slot 4 by creature.
    for (auto c : {card(1, 2003, 2), card(2, 2003, 3), card(3, 2003, 2), card(4, 2001, 2)})
        cards.appendCard(c);
    const std::list<int> firstTaken{1};
    const std::list<int> bothTaken{1, 3};
    const struct {
        const char* name;
        int cardId, star;
        const std::list<int>* excluded;
        int slot;
    } cases[] = {
        {"no exclusions", 2003, 2, nullptr, 1},    {"first excluded", 2003, 2, &firstTaken, 3},
        {"both excluded", 2003, 2, &bothTaken, 0}, {"other star", 2003, 3, &bothTaken, 2},
        {"no such star", 2001, 5, nullptr, 0},     {"no such creature", 2099, 2, nullptr, 0},
    };
    for (const auto& c : cases) {
        std::shared_ptr<CardData> found = cards.FindLocalCard2(c.cardId, c.star, c.excluded);
        // Slot 0 stands for "nothing found" in the table; it cannot clash with a real result
        // because the records use slots 1 to 4.
        EXPECT_EQ(found ? found->m_slot : 0, c.slot) << c.name;
    }
}

// Star groups 5 to 1 by ascending card id, equal ids in arrival order;
// other stars after them in arrival order.
TEST_F(CardManagerTest, CardsAreArrangedByStarThenCardIdOncePastStepSixtyFive) {
    // The two-star records sit in slots 1, 5 and 8 with ids 2003, 2003 and 2002, so they sort to
    // 8, 1, 5. Stars 0, 9 and -1 belong to no group and close the list as 3, 7, 10.
    const std::vector<std::shared_ptr<CardData>> arrival{
        card(1, 2003, 2), card(2, 2012, 5), card(3, 2001, 0), card(4, 2010, 4), card(5, 2003, 2),
        card(6, 2001, 1), card(7, 2008, 9), card(8, 2002, 2), card(9, 2007, 3), card(10, 2001, -1),
    };
    const struct {
        int step;
        std::vector<int> order;
    } cases[] = {
        {65, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {66, {2, 4, 9, 8, 1, 5, 6, 3, 7, 10}},
    };
    for (const auto& c : cases) {
        // The step is state outside the collection: at 65 arrangeCards leaves the arrival order
        // alone, at 66 it sorts. It has to be set before the call.
        Tutorial::setTutorialStep(c.step, true);
        CardManager cards;
        for (const auto& each : arrival) cards.appendCard(each);
        cards.arrangeCards();
        EXPECT_EQ(slots(cards), c.order) << "step " << c.step;
        cards.arrangeCards();
        EXPECT_EQ(slots(cards), c.order) << "arranging again changes nothing";
    }

    // Relies on the step still being 66 from the loop's last case. With the cases swapped, the
    // step would be 65 here and the sorted order could not be expected.
    CardManager added;
    for (const auto& each : arrival) added.AddLocalCard(each);
    EXPECT_EQ(slots(added), cases[1].order) << "every added card is arranged in";
}

TEST_F(CardManagerTest, ACardIsEquippedWhenTheRolesDeckHoldsItsSlot) {
    auto hero = std::make_shared<Role>();
    hero->SetEquipCard(0, card(5, 2003, 2));
    // An empty deck place, which the search for slot 6 below must cope with.
    hero->SetEquipCard(1, nullptr);
    EXPECT_TRUE(CardManager::IsCardBeEquiped(hero, card(5, 2001, 1))) << "by slot number";
    EXPECT_FALSE(CardManager::IsCardBeEquiped(hero, card(6, 2003, 2)));
    EXPECT_FALSE(CardManager::IsCardBeEquiped(nullptr, card(5, 2003, 2)));
    // The typed empty pointer selects the overload for records; a bare nullptr would go to the one
    // taking a widget pointer.
    EXPECT_FALSE(CardManager::IsCardBeEquiped(hero, std::shared_ptr<CardData>()));

    engine::RefPtr<CreatureCard> widget = CreatureCard::create();
    EXPECT_FALSE(CardManager::IsCardBeEquiped(hero, widget.get())) << "a widget without a record";
    widget->setCardData(card(5, 2003, 2));
    EXPECT_TRUE(CardManager::IsCardBeEquiped(hero, widget.get()));
    EXPECT_FALSE(CardManager::IsCardBeEquiped(hero, static_cast<CreatureCard*>(nullptr)));
}

TEST_F(CardManagerTest, TrainingAndFateSlotsComeFromTheClientLogicsRecords) {
    // Asked before any answer has arrived: without training records or a role the result is no,
    // not a failure.
    EXPECT_FALSE(CardManager::isCardCultivating(4));
    EXPECT_FALSE(CardManager::isCardOnFate(3)) << "no role";
    reply(kTraining, answer("getCultivateRecord.xml"));
    reply(kRole, answer("getUserData.xml"));
    for (int slot : {4, 6, 51}) EXPECT_TRUE(CardManager::isCardCultivating(slot)) << slot;
    EXPECT_FALSE(CardManager::isCardCultivating(5));
    EXPECT_TRUE(CardManager::isCardOnFate(3));
    // Being named by a fate slot is not enough; the card must also be owned.
    EXPECT_FALSE(CardManager::isCardOnFate(77)) << "a fate slot naming no owned card";
    EXPECT_FALSE(CardManager::isCardOnFate(1));
}

TEST_F(CardManagerTest, DrawOffersComeFromTheRandomCardTable) {
    // Offers are looked up by number in the loaded table, and a number it lacks, such as 77, gives
    // an empty pointer.
    std::shared_ptr<RandomCardData> offer = CardManager::FindRandomCardData(3);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->m_name, "Copper Altar");
    EXPECT_EQ(offer->m_spendCurrencyNum, 1000);
    EXPECT_FALSE(CardManager::FindRandomCardData(77));
}

// Creature 2007 has base star 3.
TEST_F(CardManagerTest, AHeadShowsTheCardAndRaisesItsStarToTheCreaturesBase) {
    const struct { int star, shown; } cases[] = {{1, 3}, {3, 3}, {5, 5}};
    for (const auto& c : cases) {
        // A new record for each pass, because the factory may raise its star: 1 becomes 3, while 3
        // and 5 stay as they are.
        auto record = card(12, 2007, c.star, 9);
        record->m_awake = 2;
        engine::RefPtr<SmallHead> head = CardManager::CreateSmallHeadByData(record, true);
        ASSERT_TRUE(head);
        EXPECT_EQ(record->m_star, c.shown) << "the record too, from " << c.star;
        ASSERT_TRUE(head->getCreature());
        EXPECT_EQ(head->getCreature()->m_star, c.shown);
        EXPECT_EQ(head->getCreature()->m_level, 9);
        EXPECT_EQ(head->getCreature()->m_summonLevel, 9);
        EXPECT_EQ(head->getCreature()->m_awake, 2);
        EXPECT_EQ(head->getCreature()->getHp(), head->getCreature()->getMaxHp());
        // The head's card index is the record's slot, 12, not the creature id 2007.
        EXPECT_EQ(head->getCardIndex(), 12);
        EXPECT_TRUE(head->isFlipped());
        EXPECT_EQ(head->getLevelLabel(true)->getString(), "9");
    }
    EXPECT_FALSE(CardManager::CreateSmallHeadByData(card(13, 2099, 1), false)) << "no creature data";
    EXPECT_FALSE(CardManager::CreateSmallHeadByData(nullptr, false));
}

// Creature 2010 at star 4 shows rarity "X2"; with the stats the same label
// shows the battle power and the stamina pips appear.
TEST_F(CardManagerTest, ACardWidgetShowsTheRecordAndItsStatsOnlyWhenAsked) {
    for (bool stats : {false, true}) {
        auto record = card(14, 2010, 4, 12);
        record->m_stamina = 3;
        // Counted in halves: 3 fills pentacle 0 and half of pentacle 1, so index 2 stays hidden.
        record->m_semiPentacle = 3;
        engine::RefPtr<CreatureCard> widget = CardManager::CreateCreCardByData(record, true, stats);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->getCardData(), record);
        EXPECT_FALSE(widget->getBattleScene()) << "no battle screen outside battles";
        EXPECT_TRUE(widget->isMirrored());
        ASSERT_TRUE(widget->getCreature());
        EXPECT_EQ(widget->getCreature()->m_creatureId, 2010);
        EXPECT_EQ(widget->getCreature()->m_level, 12);
        EXPECT_EQ(widget->getCreature()->getHp(), widget->getCreature()->getMaxHp());
        EXPECT_TRUE(widget->getPentacle(0)->isVisible()) << "one full star and a half";
        EXPECT_TRUE(widget->getPentacle(1)->isVisible());
        EXPECT_FALSE(widget->getPentacle(2)->isVisible());
        ASSERT_TRUE(widget->getRareNumLabel());
        EXPECT_EQ(widget->getRareNumLabel()->getString(),
                  stats ? std::to_string(record->getBattlePoint()) : std::string("X2"));
        // Indexes start at 0. Four stars give backs 0 to 3 and a stamina of 3 gives pips 0 to 2,
        // so back 4 and pip 3 stay hidden even with stats on.
        EXPECT_EQ(widget->getStaminaBack(3)->isVisible(), stats) << "backs below the star";
        EXPECT_FALSE(widget->getStaminaBack(4)->isVisible());
        EXPECT_EQ(widget->getStamina(2)->isVisible(), stats);
        EXPECT_FALSE(widget->getStamina(3)->isVisible());
    }
    EXPECT_FALSE(CardManager::CreateCreCardByData(card(15, 2099, 1), false, true)) << "no creature data";
    EXPECT_FALSE(CardManager::CreateCreCardByData(nullptr, false, true));
}

}  // namespace
