// Touches on the card menu's list: taps that hand a card to the page,
// moves that scroll the list or drag a card out of it onto the page.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Model/CardData.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// The list runs from (38, 35), 170 high: its middle is at y 120. Card i
// covers x 38 + 108 i to 38 + 108 (i + 1) and y 45 to 189.
constexpr float kLowY = 80;
// Above the list's middle at y 120, where a sideways move does not scroll; kLowY is below it,
// where it does.
constexpr float kHighY = 160;
// The middle of the first card: 38 + 108 / 2.
constexpr float kFirstCardX = 92;

}  // namespace

// Each test starts on the team page with twelve cards fully listed. Touches go through the
// dispatcher, and the results are read from the menu's touch state, the page, and the recorded
// calls and sounds.
class CardListTouchTest : public CardMenuTest {
protected:
    void SetUp() override {
        CardMenuTest::SetUp();
        // Stars run from 1 to 5 with the slot: slot 3 has four, slot 4 has five and slot 5 is back
        // at one. The fate view test depends on this.
        for (int slot = 1; slot <= 12; ++slot) addCard(slot, 2001 + slot % 5, 1 + slot % 5);
        openMenu();
        buildList();
        // Taking the records empties them, so what opening and building left behind is not
        // mistaken for the effect of a touch.
        takeCalls();
        takeEffects();
    }
    CardEquipPage* teamPage() const { return dynamic_cast<CardEquipPage*>(m_menu->getPageNode()); }
    float offset() const { return m_menu->getCardScroll()->getContentOffset().x; }
    bool played(const std::vector<std::string>& effects, const char* sound) const {
        return std::count(effects.begin(), effects.end(), sound) > 0;
    }
};

// Nine points across are enough to spoil a tap in either half, but scroll only in the lower one.
// Upwards the limit is 80: at exactly 80 the touch still ends as a tap, at 81 it is a drag.
TEST_F(CardListTouchTest, MovesScrollDragOrTapByTheirDirectionDistanceAndHalf) {
    const struct {
        const char* name;
        Point from;
        Point to;
        float offset;
        bool drags;
        bool taps;
    } kCases[] = {
        {"9 across, low", {kFirstCardX, kLowY}, {kFirstCardX - 9, kLowY}, -9, false, false},
        {"9 across, high", {kFirstCardX, kHighY}, {kFirstCardX - 9, kHighY}, 0, false, false},
        {"81 up", {kFirstCardX, kLowY}, {kFirstCardX, kLowY + 81}, 0, true, false},
        {"80 up", {kFirstCardX, kLowY}, {kFirstCardX, kLowY + 80}, 0, false, true},
        {"still", {kFirstCardX, kLowY}, {kFirstCardX, kLowY}, 0, false, true},
    };
    for (const auto& c : kCases) {
        // The first row leaves the list at -9; without the reset the rows after it would start
        // from there.
        m_menu->getCardScroll()->setContentOffset(Point(0, 0));
        press(c.from);
        moveTo(c.to);
        EXPECT_FLOAT_EQ(offset(), c.offset) << c.name;
        EXPECT_EQ(m_menu->getDragCard() != nullptr, c.drags) << c.name;
        if (c.drags) EXPECT_EQ(m_menu->getDragCard()->getPosition(), c.to) << c.name << ": under the finger";
        release(c.to);
        CardInfo* popup = m_menu->getCardInfo();
        // Both the popup's visibility and its card are checked, so a popup showing some other card
        // does not pass as a tap on the first.
        EXPECT_EQ(popup->isVisible() && popup->getCard() == entry(0).m_card.get(), c.taps) << c.name;
        // A visible popup makes the menu ignore moves, so it has to be hidden before the next
        // row's touch.
        popup->_onHide();
        // Dropped on the page, away from its slots.
        EXPECT_FALSE(teamPage()->getTeamCard(0)) << c.name;
        EXPECT_FALSE(m_menu->getDragCard()) << c.name;
        EXPECT_EQ(m_menu->getTouchMode(), 0) << c.name;
    }
}

// A drag switches the scroll view's touches off so that the list stays still under the card. The
// release must switch them on again, or the list could not be scrolled after the first drag.
TEST_F(CardListTouchTest, AfterADragTheListScrollsAgainOnTheNextTouch) {
    press(Point(kFirstCardX, kLowY));
    moveTo(Point(kFirstCardX, kLowY + 90));
    // Mode 2 is a running drag; 0, checked in the other tests, is no gesture.
    EXPECT_EQ(m_menu->getTouchMode(), 2);
    EXPECT_FALSE(m_menu->getCardScroll()->isTouchEnabled()) << "a drag stops the list";
    // Thirty points sideways would have scrolled the list before the drag began.
    moveTo(Point(kFirstCardX - 30, kLowY + 90));
    EXPECT_FLOAT_EQ(offset(), 0);
    release(Point(kFirstCardX - 30, kLowY + 90));
    EXPECT_TRUE(m_menu->getCardScroll()->isTouchEnabled());

    // Starts on the second card, 40 points to the left in the lower half, so an offset of -40
    // shows the list following the finger one to one.
    press(Point(kFirstCardX + 100, kLowY));
    moveTo(Point(kFirstCardX + 60, kLowY));
    EXPECT_FLOAT_EQ(offset(), -40);
    release(Point(kFirstCardX + 60, kLowY));
}

// A card already on fate can't also go into the team, so the long upward move picks nothing up.
// The release then reaches no page, and no tap is made of it either.
TEST_F(CardListTouchTest, ATeamViewDragDoesNotStartFromAFateCard) {
    putOnFate(2, logic()->GetCardManager()->FindLocalCard(1));
    press(Point(kFirstCardX, kLowY));
    moveTo(Point(kFirstCardX, kLowY + 90));
    EXPECT_FALSE(m_menu->getDragCard());
    EXPECT_TRUE(played(takeEffects(), CardMenuScene::kDragSound)) << "the drag sound plays all the same";
    release(Point(kFirstCardX, kLowY + 90));
    EXPECT_TRUE(takeCalls().empty());
}

// In the fate view a drag carries a head instead of a card widget, so getDragCard stays null even
// when the drag starts. Star and team membership are each broken once.
TEST_F(CardListTouchTest, AFateViewDragTakesOnlyFiveStarCardsOutsideTheTeam) {
    // Card i has the star 1 + (i + 1) % 5: the fourth card (slot 4) has five.
    const struct {
        const char* name;
        size_t position;
        bool inTeam;
        bool drags;
    } kCases[] = {
        {"five stars", 3, false, true},
        {"five stars, in the team", 3, true, false},
        {"four stars", 2, false, false},
    };
    teamPage()->setView(CardEquipPage::kFateView);
    for (const auto& c : kCases) {
        std::shared_ptr<CardData> card = entry(c.position).m_card->getCardData();
        // Null empties the team slot again, so a row's team does not carry over to the next.
        m_role->SetEquipCard(0, c.inTeam ? card : nullptr);
        Point from = cardPoint(c.position);
        // Read anew for each row, because the first row's drop has already filled slot 0 by the
        // time the others run.
        std::array<int, CardEquipPage::kFateSlots> before = teamPage()->getFateSlots();
        press(from);
        moveTo(from + Point(0, 100));
        ASSERT_EQ(m_menu->getDragHead() != nullptr, c.drags) << c.name;
        EXPECT_FALSE(m_menu->getDragCard()) << c.name;
        Sprite* picture = teamPage()->getFatePicture(0);
        // The picture's position is relative to its parent, while touches are in world
        // coordinates; without the conversion the release would miss the slot.
        moveTo(picture->getParent()->convertToWorldSpace(picture->getPosition()));
        release(picture->getParent()->convertToWorldSpace(picture->getPosition()));
        if (c.drags) {
            EXPECT_EQ(teamPage()->getFateSlots()[0], card->m_slot)
                << c.name << ": dropped on the first fate slot";
        } else {
            EXPECT_EQ(teamPage()->getFateSlots(), before) << c.name;
        }
        EXPECT_FALSE(m_menu->getDragHead()) << c.name;
    }
}

TEST_F(CardListTouchTest, NoCardUnderTheFingerStartsNoDragButSounds) {
    // Below the cards, inside the list.
    Point empty(kFirstCardX, CardMenuScene::kListY + 5);
    // At y 40 the touch is within the list, which starts at 35, but under the cards, which start
    // at 45. The move of 85 is past the drag limit of 80, so the missing card is the one thing
    // that stops the drag.
    press(empty);
    moveTo(empty + Point(0, 85));
    EXPECT_FALSE(m_menu->getDragCard());
    EXPECT_TRUE(played(takeEffects(), CardMenuScene::kDragSound));
    release(empty + Point(0, 85));
}

// The same upward move starts a drag when the popup is hidden. Here the touch mode stays at 0, so
// the move is dropped before any gesture is chosen.
TEST_F(CardListTouchTest, MovesUnderTheDetailPopupAreIgnored) {
    m_menu->getCardInfo()->setVisible(true);
    press(Point(kFirstCardX, kLowY));
    moveTo(Point(kFirstCardX, kLowY + 100));
    EXPECT_FALSE(m_menu->getDragCard());
    EXPECT_EQ(m_menu->getTouchMode(), 0);
    release(Point(kFirstCardX, kLowY + 100));
}

// The second card has slot 2, which is the number at the end of each recorded call. The team page
// has no such call; there the menu opens the detail popup for the card.
TEST_F(CardListTouchTest, ATapHandsTheCardToThePageShown) {
    const struct {
        int page;
        const char* call;
    } kCases[] = {
        {CardMenuScene::kLevelUpPage, "CardIntensifyPage::CardBeTouched 2"},
        {CardMenuScene::kEvolvePage, "CardEvolvePage::cardBeTouched 2"},
        {CardMenuScene::kTransferPage, "CardTransferPage::cardBeTouched 2"},
        {CardMenuScene::kExtractPage, "CardExtractPage::CardBeTouched 2"},
        {CardMenuScene::kTeamPage, nullptr},
    };
    for (const auto& c : kCases) {
        tapTab(c.page);
        buildList();
        // Switching the tab and building the list may record calls of their own, so the record is
        // emptied just before the tap.
        takeCalls();
        TouchDispatcher::getInstance()->tap(cardPoint(1));
        if (c.call) {
            EXPECT_EQ(takeCalls(), (std::vector<std::string>{c.call})) << c.page;
        } else {
            EXPECT_EQ(m_menu->getCardInfo()->getCard(), entry(1).m_card.get()) << "the team page shows it";
        }
    }
    m_menu->onSwitchAwakePage();
    TouchDispatcher::getInstance()->tap(cardPoint(1));
    EXPECT_TRUE(takeCalls().empty()) << "the awaken page takes no taps";
}
