// One reward applied to the player's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/LaunchedApp.h"
#include "Model/CardData.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/audio/Audio.h"

namespace {

constexpr const char* kLevelUpSound = "soundeff/soundeff_0005.mp3";
constexpr int kLastLevel = 50;

// Makes a reward with the fields the cases vary. The id matters for items, where it names the
// item; the other types here leave it at 0.
std::shared_ptr<Reward> reward(int type, int value, int id = 0) {
    auto made = std::make_shared<Reward>();
    made->m_type = type;
    made->m_value = value;
    made->m_id = id;
    return made;
}

// Runs rewards through the real client logic and watches two results: the records of the hero,
// which the logic changes in place, and the ids of two local events in the order they were sent.
class RewardUpdateTest : public ::testing::Test {
protected:
    RewardUpdateTest() {
        LaunchedApp::frames(1);
        hero->m_level = 1;
        // 100 is 20 short of the next level, so the cases that give no experience stay clear of a
        // level-up.
        hero->m_exp = 100;
        hero->m_money = 500;
        hero->m_diamond = 20;
        hero->m_crystal = 3;
        logic().setOwnRole(hero);
        for (unsigned short id : {EV_ReceiveRoleData::s_eventId, EV_UserLevelUp::s_eventId})
            logic().installLocalEventHandle(EventCallback(id, EventHandler(this, &RewardUpdateTest::heard)));
    }
    // The registered handlers point at this fixture, so they are taken off the bus before it goes.
    // Each is removed by an equal callback built anew from the same id, object and method.
    ~RewardUpdateTest() override {
        for (unsigned short id : {EV_ReceiveRoleData::s_eventId, EV_UserLevelUp::s_eventId})
            logic().uninstallLocalEventHandle(
                EventCallback(id, EventHandler(this, &RewardUpdateTest::heard)));
    }

    ClientLogic& logic() { return *launched.logic(); }
    void heard(GameEvent* event) { m_heard.push_back(event->getEventId()); }
    // Counts over the whole list of played effects, which is not emptied between cases. Callers
    // take the difference between two counts.
    static int levelUpSounds() {
        const auto& effects = engine::Audio::getInstance()->getPlayedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), kLevelUpSound));
    }

    // Declared first, so the application is up before the other members are made and is shut down
    // after they are gone.
    LaunchedApp launched;
    std::shared_ptr<Role> hero = std::make_shared<Role>();
    std::vector<unsigned short> m_heard;
};

TEST_F(RewardUpdateTest, EachKnownTypeChangesItsRecordAndEveryRewardTellsTheScreens) {
    auto card = std::make_shared<CardData>();
    card->m_slot = 31;
    auto cardReward = reward(4, 1);
    cardReward->m_card = card;
    // The hero is not reset between cases, so each row holds running totals. Gold goes 500 + 150 =
    // 650 and stays there, diamonds 20 + 30 = 50, crystals 3 + 4 = 7. Adding or moving a row
    // changes the numbers of the rows after it.
    const struct {
        const char* name;
        std::shared_ptr<Reward> given;
        int money, diamonds, crystals, items;
        size_t cards;
    } cases[] = {
        {"gold", reward(2, 150), 650, 20, 3, 0, 0},    {"item", reward(3, 2, 7), 650, 20, 3, 2, 0},
        {"card", cardReward, 650, 20, 3, 2, 1},        {"diamonds", reward(5, 30), 650, 50, 3, 2, 1},
        {"crystals", reward(8, 4), 650, 50, 7, 2, 1},  {"unknown", reward(6, 999), 650, 50, 7, 2, 1},
        {"no type", reward(0, 999), 650, 50, 7, 2, 1},
    };
    for (const auto& c : cases) {
        m_heard.clear();
        logic().getRewardUpdate(c.given);
        EXPECT_EQ(hero->m_money, c.money) << c.name;
        EXPECT_EQ(hero->m_diamond, c.diamonds) << c.name;
        EXPECT_EQ(hero->m_crystal, c.crystals) << c.name;
        EXPECT_EQ(hero->m_items->findItemNum(7), c.items) << c.name;
        EXPECT_EQ(logic().GetCardManager()->getCards().size(), c.cards) << c.name;
        // Exactly one event and no level-up among them. Types 6 and 0 change no record, yet the
        // screens are told all the same.
        EXPECT_EQ(m_heard, (std::vector<unsigned short>{EV_ReceiveRoleData::s_eventId})) << c.name;
    }
    // The card manager holds the very object carried by the reward, found under its slot number,
    // and not a copy.
    EXPECT_EQ(logic().GetCardManager()->FindLocalCard(31), card);
}

TEST_F(RewardUpdateTest, NoRewardChangesNothingAndTellsNoOne) {
    // A null reward is accepted and ignored. Unlike a reward of unknown type, it sends no event.
    logic().getRewardUpdate(nullptr);
    EXPECT_TRUE(m_heard.empty());
    EXPECT_EQ(hero->m_money, 500);
}

TEST_F(RewardUpdateTest, AmountsStayInsideTheIntRange) {
    // Both sums would leave the int range: INT_MAX - 10 + 100 and INT_MIN + 5 - 100. Each must
    // stop at its end of the range instead of wrapping to the opposite sign.
    hero->m_money = INT_MAX - 10;
    hero->m_diamond = INT_MIN + 5;
    logic().getRewardUpdate(reward(2, 100));
    logic().getRewardUpdate(reward(5, -100));
    EXPECT_EQ(hero->m_money, INT_MAX);
    EXPECT_EQ(hero->m_diamond, INT_MIN);
}

// Level 1 needs 120; the hero has 100.
TEST_F(RewardUpdateTest, ExperienceThatReachesTheNextLevelPlaysTheLevelUpSoundOnce) {
    // 100 + 19 = 119 stays below the 120 needed, and 100 + 20 reaches it exactly, which is enough.
    // A gain of 400 carries the hero over two levels with a single sound. At the last level even
    // 100000 changes nothing.
    const struct {
        const char* name;
        int level, experience, gain;
        int sounds, levelAfter;
    } cases[] = {
        {"short of it", 1, 100, 19, 0, 1},
        {"exactly reaching it", 1, 100, 20, 1, 2},
        {"two levels at once", 1, 100, 400, 1, 3},
        {"at the last level", kLastLevel, 0, 100000, 0, kLastLevel},
    };
    for (const auto& c : cases) {
        // Level and experience are set anew here, so these cases do not build on each other.
        hero->m_level = c.level;
        hero->m_exp = c.experience;
        int before = levelUpSounds();
        m_heard.clear();
        logic().getRewardUpdate(reward(1, c.gain));
        EXPECT_EQ(levelUpSounds() - before, c.sounds) << c.name;
        EXPECT_EQ(hero->m_level, c.levelAfter) << c.name;
        bool levelled = c.levelAfter > c.level;
        // One level-up event per reward, not per level: the step from 1 to 3 sends it once.
        EXPECT_EQ(std::count(m_heard.begin(), m_heard.end(), EV_UserLevelUp::s_eventId), levelled ? 1 : 0)
            << c.name;
        // The role data event comes last, after any level-up event, so a screen that refreshes on
        // it reads the final level.
        EXPECT_EQ(m_heard.back(), EV_ReceiveRoleData::s_eventId) << c.name;
    }
}

}  // namespace
