// The card menu's list as it builds, frame by frame: one card a step every
// sixth frame, refused cards one a frame, widgets reused, marks and greying
// by page.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardFilter.h"
#include "Client/CardMenu/CardIntensifyPage.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/CardData.h"

using namespace engine;

namespace {

// Builds a filter whose single rule is the creature; the other rules keep their defaults. The name
// matters too, since removeFilterByName finds the filter by it.
std::shared_ptr<CardFilter> onlyCreature(const std::string& name, int creatureId) {
    auto filter = std::make_shared<CardFilter>(name);
    filter->m_creatureIds.push_back(creatureId);
    return filter;
}

// The chosen marks on a widget: its sprites showing the mark's picture.
int chosenMarksOn(CreatureCard* card) {
    // Counts instead of answering yes or no, because a second mark drawn over the first looks the
    // same on screen. Children that are not sprites come out of the cast as null and are passed
    // over.
    int marks = 0;
    for (Node* child : card->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->isFrameDisplayed(findFrame(CardMenuScene::kChosenMark))) ++marks;
    }
    return marks;
}

}  // namespace

class CardListTest : public CardMenuTest {};

// The capacity is 50 plus the role's extension, so an extension of 12 gives "0/62". A build starts
// even with nothing to list, and it takes one full step to find that out.
TEST_F(CardListTest, AnEmptyCollectionCountsAgainstTheCapacityAndEndsAtTheFirstStep) {
    const struct {
        int bagExtend;
        const char* count;
    } kCases[] = {{0, "0/50"}, {12, "0/62"}};
    for (const auto& c : kCases) {
        logic()->setBagExtend(c.bagExtend);
        openMenu();
        ASSERT_TRUE(m_menu);
        EXPECT_EQ(m_menu->getCardNumber()->getString(), c.count);
        EXPECT_TRUE(m_menu->isBuilding());
        // Opening the menu already ran one frame of the first step. These four make five, or 83 ms
        // at 60 frames a second, and the next frame is the sixth, on which the step falls.
        frames(kFramesPerStep - 2);
        EXPECT_TRUE(m_menu->isBuilding()) << c.count << ": 83 ms in, no step yet";
        frames(1);
        EXPECT_FALSE(m_menu->isBuilding()) << c.count << ": the first step ends the build";
        EXPECT_TRUE(m_menu->getCards().empty());
        // Each case needs a menu of its own, as the capacity is set before opening. The frame
        // after the pop lets the director put the test's scene back.
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(CardListTest, TwelveCardsAreListedOneEverySixthFrameSideBySide) {
    // The creatures repeat in the order 2002, 2003, 2004, 2001, so the slot checked below shows
    // that the list follows the collection's order and not the creature ids.
    for (int slot = 1; slot <= 12; ++slot) addCard(slot, 2001 + slot % 4);
    openMenu();
    EXPECT_EQ(m_menu->getCardNumber()->getString(), "12/50");
    for (int step = 1; step <= 12; ++step) {
        // The frame that showed the menu was the first of the first step.
        frames(step == 1 ? kFramesPerStep - 2 : kFramesPerStep - 1);
        // Checked one frame before the step is due, then again on it, so a card that comes early
        // fails as well as one that comes late.
        EXPECT_EQ(m_menu->getShownCount(), step - 1);
        frames(1);
        ASSERT_EQ(m_menu->getShownCount(), step);
        CreatureCard* card = entry(step - 1).m_card.get();
        // Positions count from zero in widths of 108: the third card stands at x 216.
        EXPECT_EQ(card->getPosition(), Point(108.0f * (step - 1), CardMenuScene::kCardY)) << step;
        EXPECT_FLOAT_EQ(card->getScale(), CardMenuScene::kCardScale);
        EXPECT_EQ(card->getCardData()->m_slot, step);
    }
    EXPECT_TRUE(m_menu->isBuilding()) << "the end is a step of its own";
    frames(kFramesPerStep);
    EXPECT_FALSE(m_menu->isBuilding());
    // The view stops at its greatest width while the content grows to 12 * 108 = 1296, and the
    // difference is what can be scrolled.
    EXPECT_EQ(m_menu->getCardScroll()->getViewSize(), Size(CardMenuScene::kMaxViewWidth, 170));
    EXPECT_EQ(m_menu->getCardScroll()->getContentSize(), Size(12 * 108, 170));
    EXPECT_EQ(m_menu->getCardScroll()->getPosition(), Point(CardMenuScene::kListX, CardMenuScene::kListY));
}

TEST_F(CardListTest, AFilterRefusingEveryCardHidesThemAllAndWalksThemOneAFrame) {
    for (int slot = 1; slot <= 12; ++slot) addCard(slot, 2001);
    openMenu();
    buildList();
    // Adding or removing a filter does not touch the list by itself. GetLocalCards has to follow,
    // as it restarts the build that asks the filters.
    m_menu->addFilter(onlyCreature("Transfer", 2002));
    m_menu->GetLocalCards();
    // buildList returns the frames it ran, here 6 + 12 = 18. If each refused card waited a whole
    // step, the twelve and the ending step would take 13 * 6 = 78 frames and the list would seem
    // stuck.
    EXPECT_EQ(buildList(), kFramesPerStep + 12) << "the first step waits, then one refused card a frame";
    EXPECT_TRUE(shownSlots().empty());
    EXPECT_EQ(m_menu->getCards().size(), 12u) << "the hidden entries wait for the filter to go";

    m_menu->removeFilterByName("Transfer");
    EXPECT_TRUE(m_menu->getFilters().empty());
    m_menu->GetLocalCards();
    buildList();
    EXPECT_EQ(shownSlots().size(), 12u);
}

// Each row sets one rule, so a wrong answer points to that rule. An empty creature list and a
// minimum of 0 refuse nothing.
TEST_F(CardListTest, FiltersAcceptByCreatureBattlePointAndGuildBattle) {
    CardData card;
    card.m_cardIndex = 2003;
    card.m_level = 10;
    // Taken from the card instead of written as a number, so the rows test the comparison and not
    // the points formula. Equal points pass and one point short is refused.
    const int points = card.getBattlePoint();
    const struct {
        const char* name;
        std::vector<int> creatures;
        int minBattlePoint;
        bool noGuildBattle;
        int gbAttend;
        bool accepted;
    } kCases[] = {
        {"no rule", {}, 0, false, 0, true},
        {"its creature", {2001, 2003}, 0, false, 0, true},
        {"another creature", {2001}, 0, false, 0, false},
        {"points reached", {}, points, false, 0, true},
        {"points missed", {}, points + 1, false, 0, false},
        {"attending, allowed", {}, 0, false, 1, true},
        {"attending, refused", {}, 0, true, 1, false},
        {"not attending", {}, 0, true, 0, true},
    };
    for (const auto& c : kCases) {
        CardFilter filter(c.name);
        filter.m_creatureIds.assign(c.creatures.begin(), c.creatures.end());
        filter.m_minBattlePoint = c.minBattlePoint;
        filter.m_noGuildBattle = c.noGuildBattle;
        // One card serves all rows, so its attendance is set anew in each. The guild battle rule
        // refuses a card only when the rule is on and the card attends.
        card.m_gbAttend = c.gbAttend;
        EXPECT_EQ(filter.accepts(card), c.accepted) << c.name;
    }
}

// A rebuild matches old entries to the collection: entries whose card is gone are dropped at once,
// the rest are hidden and come back step by step with the same widgets. Selections belong to the
// slot and must outlive this.
TEST_F(CardListTest, ARebuildReusesTheWidgetsDropsASoldCardAndKeepsSelections) {
    for (int slot = 1; slot <= 5; ++slot) addCard(slot, 2001 + slot);
    openMenu();
    buildList();
    std::vector<CreatureCard*> widgets;
    for (const MenuCard& shown : m_menu->getCards()) widgets.push_back(shown.m_card.get());
    m_menu->SetCardSelected(4, true);
    // Holds a reference of its own, so the widget can still be asked for its parent after the list
    // has let it go.
    RefPtr<CreatureCard> sold = widgets[1];

    // MoveLocalCard takes the card of slot 2 out of the collection; its widget is the second one,
    // widgets[1].
    logic()->GetCardManager()->MoveLocalCard(2);
    m_menu->GetLocalCards();
    // No frame has run since GetLocalCards, so the entry was dropped there and not by a build
    // step.
    EXPECT_EQ(m_menu->getCards().size(), 4u) << "the sold card's entry goes at once";
    EXPECT_FALSE(sold->getParent());
    EXPECT_FALSE(sold->getAnimationManager());
    buildList();
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 3, 4, 5}));
    // Position 0 keeps widget 0, and positions 1, 2 and 3 hold widgets 2, 3 and 4, as widget 1
    // went with the sold card.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(entry(i).m_card.get(), widgets[i < 1 ? 0 : i + 1]) << i;
    EXPECT_TRUE(selected(4));
    EXPECT_TRUE(entry(2).m_selectMark->isVisible()) << "the mark comes back with its card";
    // Slot 3 stood at x 216 before the sale and closes up to 108.
    EXPECT_EQ(entry(1).m_card->getPosition(), Point(108, CardMenuScene::kCardY));

    // A card drawn sorts in front: the widgets of the same positions take
    // the cards now there.
    Tutorial::setTutorialStep(CardManager::kLastUnsortedStep + 1, true);
    // With the tutorial past the unsorted steps, slot 9 lands in front of slot 1 instead of behind
    // slot 5. All later cards move one position on.
    auto drawn = std::make_shared<CardData>();
    drawn->m_slot = 9;
    drawn->m_cardIndex = 2012;
    drawn->m_star = 5;
    logic()->GetCardManager()->AddLocalCard(drawn);
    m_menu->GetLocalCards();
    buildList();
    EXPECT_EQ(shownSlots(), (std::vector<int>{9, 1, 3, 4, 5}));
    // The widget that showed slot 1 now shows slot 9. Code that keeps a widget pointer across a
    // rebuild therefore can't assume it still shows the same card.
    EXPECT_EQ(entry(0).m_card.get(), widgets[0]);
    EXPECT_EQ(entry(0).m_card->getCreature()->m_creatureId, 2012);
    EXPECT_EQ(entry(0).m_card->getCardData(), drawn);
}

// Creature 9999 has no data, so no widget can be made. Its entry stays with a null m_card, and
// code that walks getCards has to check for that. The shown count leaves it out, which puts the
// third card at 108 and not at 216.
TEST_F(CardListTest, ACardWithoutCreatureDataKeepsAnEmptyEntryAtItsPosition) {
    addCard(1, 2001);
    addCard(2, 9999);
    addCard(3, 2002);
    openMenu();
    buildList();
    ASSERT_EQ(m_menu->getCards().size(), 3u);
    EXPECT_FALSE(entry(1).m_card);
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(m_menu->getShownCount(), 2);
    EXPECT_EQ(entry(2).m_card->getPosition(), Point(108, CardMenuScene::kCardY)) << "no gap where it stands";
}

// The team and the training each ask for the same mark. The card in slot 4 is in both, so it shows
// whether a mark already there is noticed.
TEST_F(CardListTest, TeamAndTrainingCardsCarryOneChosenMark) {
    auto plain = addCard(1, 2001);
    auto team = addCard(2, 2002);
    auto training = addCard(3, 2003);
    auto both = addCard(4, 2004);
    putInTeam(0, team);
    putInTeam(1, both);
    train({3, 4});
    openMenu();
    buildList();
    EXPECT_FALSE(chosen(1));
    for (int slot : {2, 3, 4}) EXPECT_TRUE(chosen(slot)) << slot;
    EXPECT_EQ(chosenMarksOn(entry(3).m_card.get()), 1) << "in the team and in training";

    // With true as the second argument the earlier marks are removed before the named slots are
    // marked, so the team card in slot 2 loses its own. Slot 4 is given twice to show that a
    // repeated slot adds nothing.
    m_menu->SetCardEquiped({4, 4}, true);
    EXPECT_EQ(chosenMarksOn(entry(3).m_card.get()), 1) << "named twice";
    EXPECT_FALSE(chosen(2)) << "cleared first";
}

// The limit is passed only when the entries exceed the capacity: 51 entries against 50 draw no
// marks, 51 against 51 still do. Slot 1 is in the team and would carry a mark otherwise.
TEST_F(CardListTest, MoreEntriesThanTheCapacityDrawNoChosenMarks) {
    for (int slot = 1; slot <= 51; ++slot) addCard(slot, 2001);
    putInTeam(0, logic()->GetCardManager()->FindLocalCard(1));
    const struct {
        int bagExtend;
        bool marked;
    } kCases[] = {{0, false}, {1, true}};
    for (const auto& c : kCases) {
        logic()->setBagExtend(c.bagExtend);
        openMenu();
        buildList();
        // The rebuild counts the 51 entries of the first build from its first step.
        m_menu->GetLocalCards();
        buildList();
        EXPECT_EQ(chosen(1), c.marked) << "capacity " << 50 + c.bagExtend;
        Director::getInstance()->popScene();
        frames(1);
    }
}

// GetLocalCards hides the entries until their steps come. A mark put in that time must be made at
// once but stay hidden, or it would float over an empty place.
TEST_F(CardListTest, AMarkPutWhileItsCardWaitsToBeListedShowsWithIt) {
    for (int slot = 1; slot <= 3; ++slot) addCard(slot, 2001);
    openMenu();
    buildList();
    m_menu->GetLocalCards();
    m_menu->SetCardSelected(3, true);
    EXPECT_FALSE(entry(2).m_selectMark->isVisible()) << "hidden with its entry";
    buildList();
    EXPECT_TRUE(entry(2).m_selectMark->isVisible());
    m_menu->unSelectAll();
    EXPECT_FALSE(selected(3));
    // Unselecting drops the sprite itself, unlike the hidden state above, where the mark still
    // exists.
    EXPECT_FALSE(entry(2).m_selectMark);
}

// The six cards differ in star, team, fate and training, and each row gives the brightness
// expected for them in list order. Plain and notExtractable share creature 2001 and differ in
// star, 1 against 2, which is what parts them on the extract page.
TEST_F(CardListTest, CardsThePageCannotUseAreGreyedOrDimmed) {
    auto plain = addCard(1, 2001, 1);
    auto team = addCard(2, 2002, 1);
    auto fate = addCard(3, 2012, 5);
    auto training = addCard(4, 2003, 2);
    auto topStar = addCard(5, 2013, 5);
    auto notExtractable = addCard(6, 2001, 2);
    putInTeam(0, team);
    putOnFate(1, fate);
    train({4});
    constexpr int N = 255;
    constexpr int G = CardMenuScene::kGrey;
    constexpr int D = CardMenuScene::kDimmed;
    // A row's view and level up slot count only on the page that has them; elsewhere 0 and -1 fill
    // the column. A pageBefore other than 0 opens the menu there and reaches the page by its tab.
    // In the row after transfer, widgets dimmed to kDimmed must return to 255.
    const struct {
        const char* name;
        int page;
        int teamView;
        int levelUpSlot;
        int pageBefore;
        std::vector<int> greys;
    } kCases[] = {
        {"team view", 1, CardEquipPage::kTeamView, -1, 0, {N, N, G, N, N, N}},
        {"fate view", 1, CardEquipPage::kFateView, -1, 0, {G, G, N, G, N, G}},
        {"neither view", 1, 0, -1, 0, {N, N, N, N, N, N}},
        {"level up, target", 2, 0, CardIntensifyPage::kTargetSlot, 0, {N, N, N, N, N, N}},
        {"level up, food", 2, 0, 0, 0, {N, G, G, G, N, N}},
        {"evolve", 3, 0, -1, 0, {N, N, N, N, N, N}},
        {"evolve after transfer", 3, 0, -1, 4, {N, N, N, N, N, N}},
        {"transfer", 4, 0, -1, 0, {N, D, D, D, N, N}},
        {"extract", 6, 0, -1, 0, {N, D, D, D, D, D}},
    };
    for (const auto& c : kCases) {
        openMenu(c.pageBefore ? c.pageBefore : c.page);
        buildList();
        if (c.pageBefore) tapTab(c.page);
        if (auto* teamPage = dynamic_cast<CardEquipPage*>(m_menu->getPageNode()))
            teamPage->setView(c.teamView);
        if (auto* levelUp = dynamic_cast<CardIntensifyPage*>(m_menu->getPageNode()))
            levelUp->SetNowSelectCard(c.levelUpSlot);
        // The view and the selected slot were changed after the first build, so the list is built
        // again for the greying to follow them.
        m_menu->GetLocalCards();
        buildList();
        ASSERT_EQ(m_menu->getPage(), c.page) << c.name;
        for (size_t i = 0; i < c.greys.size(); ++i)
            EXPECT_EQ(bodyGrey(i), c.greys[i]) << c.name << ", card " << i;
        Director::getInstance()->popScene();
        frames(1);
    }
}
