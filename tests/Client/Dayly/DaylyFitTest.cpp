// The fit check before a sign-in: the reward of the day about to be
// signed needs a free bag place (an item) or card place (a card), unless it
// is meant for another hero class.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ItemScene/ItemScene.h"
#include "DaylyTest.h"
#include "Model/CardData.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"

namespace {

class DaylyFitTest : public DaylyTest {
protected:
    // Days 1 to 5: an item for everyone, a card for everyone, a card for
    // class 2, an item for class 2, gold.
    void SetUp() override {
        DaylyTest::SetUp();
        writeTable("dayly.xml",
                   R"(<daylys><dayly id="1" iconName="sign" baseTime="1"><Rules>
                      <reward RewardType="3" RewardId="1" RewardValue="1" RewardClass="0"/>
                      <reward RewardType="4" RewardId="2001" RewardValue="1" RewardClass="0"/>
                      <reward RewardType="4" RewardId="2001" RewardValue="1" RewardClass="2"/>
                      <reward RewardType="3" RewardId="1" RewardValue="1" RewardClass="2"/>
                      <reward RewardType="2" RewardValue="500" RewardClass="0"/>
                      </Rules></dayly><dayly id="2" iconName="dig" baseTime="3"/></daylys>)");
        // An answer that changes nothing.
        answerPost("daylyPost-unknown.xml");
    }
    // No cards, an empty bag, no entries, no box and no overlay.
    void clearPlayer() {
        closeBoxes();
        while (!logic()->GetCardManager()->getCards().empty())
            logic()->GetCardManager()->MoveLocalCard(logic()->GetCardManager()->getCards().front()->m_slot);
        m_role->m_items = std::make_shared<ItemManager>();
        manager()->m_daylys.clear();
    }
};

TEST_F(DaylyFitTest, TheRewardOfTheDayToBeSignedMustFit) {
    const struct {
        const char* name;
        int signDay, heroClass, cards, bagExtend, items;
        const char* refusal;
    } cases[] = {
        {"a card with 52 cards", 1, 1, 52, 0, 0, "Your card room is full."},
        {"a card with 50 cards", 1, 1, 50, 0, 0, "Your card room is full."},
        {"a card with 49 cards", 1, 1, 49, 0, 0, nullptr},
        {"a card with 52 cards and 5 extra places", 1, 1, 52, 5, 0, nullptr},
        {"another class's card", 2, 1, 52, 0, 0, nullptr},
        {"the own class's card", 2, 2, 52, 0, 0, "Your card room is full."},
        {"an item with 20 of 20 places", 0, 1, 0, 0, 20, "Your bag is full."},
        {"an item with 19 of 20 places", 0, 1, 0, 0, 19, nullptr},
        {"another class's item", 3, 1, 0, 0, 20, nullptr},
        {"gold", 4, 1, 60, 0, 20, nullptr},
        {"past the last day", 5, 1, 60, 0, 20, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearPlayer();
        m_role->m_party = c.heroClass;
        ownCards(c.cards);
        logic()->setBagExtend(c.bagExtend);
        fillBag(c.items);
        addSignEntry(c.signDay);
        showHub();
        answerPolls();
        tapIcon(0);
        ASSERT_TRUE(signPage());
        size_t posted = postBodies().size();
        tap(signPage()->getSignButton());
        if (c.refusal) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(postBodies().size(), posted);
            EXPECT_FALSE(overlayOpen());
        } else {
            EXPECT_TRUE(boxTexts().empty());
            ASSERT_EQ(postBodies().size(), posted + 1);
            EXPECT_EQ(postBodies().back(), "uid=10001&daylyId=1");
        }
        frames(1);
    }
}

TEST_F(DaylyFitTest, OtherEntriesNeedNoPlace) {
    ownCards(60);
    fillBag(20);
    addSignEntry(0);
    addEntry(DaylyManager::kDigId, 3, 0);
    showHub();
    answerPolls();
    tapIcon(1);
    tap(questions().back()->getOkButton());
    EXPECT_EQ(postBodies(), std::vector<std::string>{"uid=10001&daylyId=2"});
}

}  // namespace
