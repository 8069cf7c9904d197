/*
 * Feeds small XML elements to a StepEvent and checks its fields afterwards, above all what a
 * second read keeps from the first. A helper parses the text, hands the root to fromXml and copies
 * the scalar fields and the reward count into a plain struct, so that one table row can state a
 * whole outcome. The later tests cover what the struct can't show: the order and content of the
 * rewards, and the effect of a null element.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "Model/CardData.h"
#include "Model/StepEvent.h"

namespace {

struct Parsed {
    int type, id, level, power, step;
    size_t rewards;
};

// The event comes by reference so that two calls can run on the same object. The XML tree dies on
// return, so what a test reads from the event later has to be its own data.
Parsed parse(StepEvent& event, const char* xml) {
    TiXmlDocument doc;
    doc.Parse(xml);
    event.fromXml(doc.RootElement());
    return {event.m_type,  event.m_id,          event.m_level,
            event.m_power, event.m_currentStep, event.m_rewards.size()};
}

bool operator==(const Parsed& a, const Parsed& b) {
    return a.type == b.type && a.id == b.id && a.level == b.level && a.power == b.power && a.step == b.step &&
           a.rewards == b.rewards;
}

TEST(StepEventTest, ParsesOverThePreviousEvent) {
    const struct {
        const char* name;
        const char* previous;
        const char* xml;
        Parsed expected;
    } cases[] = {
        {"a new event starts at level 1, power 1", nullptr, "<StepEvent/>", {0, 0, 1, 1, 0, 0}},
        {"every field",
         nullptr,
         "<StepEvent><EventType>1</EventType><EventID>1031001</EventID><Level>12</Level><Power>30</Power>"
         "<CurrentStep>4</CurrentStep></StepEvent>",
         {1, 1031001, 12, 30, 4, 0}},
        {"without Level the previous level stays, type and id restart",
         "<StepEvent><EventType>1</EventType><EventID>7</EventID><Level>9</Level><Power>5</Power>"
         "<CurrentStep>3</CurrentStep></StepEvent>",
         "<StepEvent><Power>6</Power></StepEvent>",
         {0, 0, 9, 6, 3, 0}},
        {"an element without text reads 0",
         nullptr,
         "<StepEvent><Level/><EventType></EventType></StepEvent>",
         {0, 0, 0, 1, 0, 0}},
        {"numbers beyond the int range are kept at its ends",
         nullptr,
         "<StepEvent><EventID>99999999999</EventID><Power>-99999999999</Power></StepEvent>",
         {0, 2147483647, 1, -2147483647 - 1, 0, 0}},
        {"without Rewards no rewards remain",
         "<StepEvent><Rewards><Reward><RewardType>2</RewardType></Reward></Rewards></StepEvent>",
         "<StepEvent/>",
         {0, 0, 1, 1, 0, 0}},
        {"Reward children of Rewards only",
         nullptr,
         "<StepEvent><Reward/><Rewards><Reward/><Other/><Reward/></Rewards></StepEvent>",
         {0, 0, 1, 1, 0, 2}},
    };
    for (const auto& c : cases) {
        StepEvent event;
        // The first result is dropped, as the row judges only the state after the second read. In
        // the row without Level, level 9 and step 3 survive, power goes from 5 to 6, and type 1
        // and id 7 fall back to 0.
        if (c.previous) parse(event, c.previous);
        EXPECT_TRUE(parse(event, c.xml) == c.expected) << c.name;
    }
}

TEST(StepEventTest, RewardsAreReadInOrderFromTheirElements) {
    StepEvent event;
    parse(event,
          "<StepEvent><EventType>1</EventType><Rewards>"
          "<Reward><RewardType>2</RewardType><RewardValue>150</RewardValue></Reward>"
          "<Reward><RewardType>4</RewardType><RewardId>3</RewardId><RewardCard><cardIndex>210</cardIndex>"
          "<start>3</start></RewardCard></Reward>"
          "</Rewards></StepEvent>");
    ASSERT_EQ(event.m_rewards.size(), 2u);
    EXPECT_EQ(event.m_rewards[0]->m_type, 2);
    EXPECT_EQ(event.m_rewards[0]->m_value, 150);
    EXPECT_EQ(event.m_rewards[0]->m_id, 0);
    EXPECT_EQ(event.m_rewards[1]->m_card->m_cardIndex, 210);
    EXPECT_EQ(event.m_rewards[1]->m_card->m_star, 3);
}

TEST(StepEventTest, ANullElementOnlyRestarts) {
    StepEvent event;
    parse(event,
          "<StepEvent><EventType>1</EventType><EventID>4</EventID><Level>8</Level>"
          "<Rewards><Reward/></Rewards></StepEvent>");
    // Type, id and rewards are cleared even when there is nothing to read, while level 8 stays.
    event.fromXml(nullptr);
    EXPECT_EQ(event.m_type, 0);
    EXPECT_EQ(event.m_id, 0);
    EXPECT_EQ(event.m_level, 8);
    EXPECT_TRUE(event.m_rewards.empty());
}

}  // namespace
