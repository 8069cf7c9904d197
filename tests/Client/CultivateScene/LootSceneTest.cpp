// The loot screen: the players it lists, the wait until the next raid,
// the raid's confirmation and the server's answers to it, and the battle
// against the raided player's stored team.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ActScene/ActScreensTest.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CultivateScene/LootItem.h"
#include "Client/CultivateScene/LootScene.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A null sprite counts as not shown, so a picture the row lacks fails the expectation instead of
// crashing the test. A hidden sprite does not count either, even when it holds the right frame.
bool showsFrame(Sprite* sprite, const std::string& picture) {
    return sprite && sprite->isVisible() && sprite->isFrameDisplayed(findFrame(picture));
}

// Builds one player of the list. Only the uid is escaped: name and start go into the attributes as
// they are and must not hold markup characters. Each card becomes its own element, so an empty
// vector gives a player without cards.
std::string loot(const std::string& uid, const std::string& name, int level, const std::string& start,
                 const std::vector<int>& cards) {
    std::string element = "<Loot uid=\"" + ActScreensTest::escaped(uid) + "\" party=\"2\" lv=\"" +
                          std::to_string(level) + "\" name=\"" + name + "\" startTime=\"" + start + "\">";
    for (int card : cards) element += "<Card cardIndex=\"" + std::to_string(card) + "\" start=\"3\"/>";
    return element + "</Loot>";
}

class LootSceneTest : public ActScreensTest {
protected:
    // The list travels as text inside the answer, so the finished XML is escaped once more as a
    // whole. An ampersand in a uid is therefore escaped twice: once by loot() for the attribute
    // and once here. Without a lootTime the answer carries an empty element, which stands for a
    // player who has not raided yet.
    static std::string lootAnswer(const std::vector<std::string>& loots, const std::string& lootTime = "") {
        std::string list = "<Loots>";
        for (const std::string& l : loots) list += l;
        list += "</Loots>";
        return "<R><result>0</result><lootTime>" + lootTime + "</lootTime><loot>3</loot><loots>" +
               ActScreensTest::escaped(list) + "</loots></R>";
    }
    // The screen with one player to raid, the confirmation accepted.
    LootScene* raid(const std::string& answer) {
        // The uid holds an ampersand and an equals sign on purpose: it has to survive both the XML
        // of the list and the body of the raid request.
        LootScene* screen = showLoot(lootAnswer({loot("a&uid=x", "Bren", 10, minutesAgo(30), {2001})}));
        // The answer is registered before the confirmation is tapped, because OK is what sends the
        // request.
        server().addAnswer(gameUrl("loot"), answer);
        tap(screen->getRow(1));
        // ASSERT macros need a function that returns void, and this helper returns the screen. So
        // the count is only expected, and the next line guards the access to the first box.
        EXPECT_EQ(confirmations().size(), 1u);
        if (!confirmations().empty()) tap(confirmations()[0]->getOkButton());
        // Lets the answer arrive and its boxes or battle requests follow before the caller looks
        // at them.
        frames(3);
        return screen;
    }
};

TEST_F(LootSceneTest, OnePlayerFillsTheFirstRowAndHidesTheOthers) {
    hero().m_money = 1234;
    LootScene* screen =
        showLoot(lootAnswer({loot("r1", "Bren", 12, minutesAgo(60), {2001, 2003})}, minutesAgo(20)));
    ASSERT_TRUE(screen);
    EXPECT_EQ(bodiesOf("getLoot"), std::vector<std::string>{"uid=u7"});
    EXPECT_EQ(screen->getTitle()->getString(), text("Loot1"));
    EXPECT_EQ(screen->getPriceCaption()->getString(), text("Loot2"));
    EXPECT_EQ(screen->getEnergyLabel()->getString(), std::to_string(kEnergy));
    EXPECT_EQ(screen->getGoldLabel()->getString(), "1234");
    EXPECT_EQ(screen->getDiamondLabel()->getString(), std::to_string(kDiamonds));
    // The price grows with the hero's level: a base of 1000 plus 200 for each level.
    EXPECT_EQ(screen->getPriceLabel()->getString(), std::to_string(1000 + 200 * kHeroLevel));
    // The count is written into its label even though the label stays hidden, so text and
    // visibility are checked apart.
    EXPECT_EQ(screen->getLootCountLabel()->getString(), text("Loot3") + "3");
    EXPECT_FALSE(screen->getLootCountLabel()->isVisible());
    // The last raid was 20 minutes ago and the wait lasts an hour, which leaves 60 - 20 = 40
    // minutes.
    EXPECT_EQ(screen->getWaitLabel()->getString(), text("Loot4") + "40" + text("Loot5"));
    EXPECT_TRUE(screen->getWaitLabel()->isVisible());

    LootItem* row = screen->getRow(1);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->getNameLabel()->getString(), "Bren");
    EXPECT_EQ(row->getLevelLabel()->getString(), "12");
    EXPECT_EQ(row->getExpLabel()->getString(), "3200");
    EXPECT_EQ(row->getCaption()->getString(), text("LootItem1"));
    EXPECT_FLOAT_EQ(row->getBar()->getPercentage(), 25) << "an hour of four";
    // The player came with two cards only. The third picture still shows a frame without a card of
    // its own, while the fourth and fifth are hidden.
    EXPECT_TRUE(showsFrame(row->getPicture(1), "monster/meimotou.png"));
    EXPECT_TRUE(showsFrame(row->getPicture(2), "monster/langtou.png"));
    EXPECT_TRUE(showsFrame(row->getPicture(3), "monster/huolingtou.png"));
    EXPECT_FALSE(row->getPicture(4)->isVisible()) << "kept as laid out";
    EXPECT_FALSE(row->getPicture(5)->isVisible());
    EXPECT_FALSE(screen->getRow(2)->isVisible());
    EXPECT_FALSE(screen->getRow(3)->isVisible());
}

TEST_F(LootSceneTest, FourPlayersFillTheThreeRowsAndTheFourthIsIgnored) {
    LootScene* screen = showLoot(lootAnswer({loot("r1", "A", 1, "", {}), loot("r2", "B", 1, "", {}),
                                             loot("r3", "C", 1, "", {}), loot("r4", "D", 1, "", {})}));
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(screen->getRow(k)->isVisible()) << k;
    // Rows fill in the order of the list, so r3 takes the last row and r4 finds none left.
    EXPECT_EQ(screen->getRow(3)->getUid(), "r3");
    EXPECT_FLOAT_EQ(screen->getRow(1)->getBar()->getPercentage(), 0) << "no start time";
    EXPECT_FALSE(screen->getWaitLabel()->isVisible()) << "no raid yet";
}

TEST_F(LootSceneTest, TheWaitShowsOnlyWithinTheHourAfterARaid) {
    // The hour's end is exclusive: 59 minutes still show the wait and 60 do not. The cases of 75
    // minutes and of a whole day fail if the wait is worked out from the minutes or the time of
    // day alone, as both would then seem recent.
    const struct {
        long minutes;
        bool shown;
    } cases[] = {{20, true}, {59, true}, {60, false}, {75, false}, {24 * 60, false}};
    for (const auto& c : cases) {
        LootScene* screen = showLoot(lootAnswer({}, minutesAgo(c.minutes)));
        EXPECT_EQ(screen->getWaitLabel()->isVisible(), c.shown) << c.minutes;
    }
}

TEST_F(LootSceneTest, TheTrainingBarRunsOverFourHours) {
    // The full bar is 240 minutes, so 120 give 50 percent. The 300 minutes would be 125 percent
    // and are capped at 100. A start 30 minutes ahead gives 0 rather than a negative value, and a
    // start that is no time at all gives 0 too.
    const struct {
        std::string start;
        float percent;
    } cases[] = {{minutesAgo(120), 50}, {minutesAgo(300), 100}, {minutesAgo(-30), 0}, {"whenever", 0}};
    for (const auto& c : cases) {
        LootScene* screen = showLoot(lootAnswer({loot("r1", "A", 1, c.start, {})}));
        EXPECT_FLOAT_EQ(screen->getRow(1)->getBar()->getPercentage(), c.percent) << c.start;
    }
}

// Rows without a player are hidden only once a list has been read. Here there is none, so row 2
// stays visible and the price is never written.
TEST_F(LootSceneTest, AnAnswerWithoutPlayersChangesNothingOnScreen) {
    LootScene* screen = showLoot("<R><result>0</result><loot>3</loot></R>");
    EXPECT_TRUE(screen->getRow(2)->isVisible());
    EXPECT_EQ(screen->getPriceLabel()->getString(), "");
    // This time the list is there, but once unescaped it is a tag cut off in the middle. It has to
    // be treated like a missing list.
    screen = showLoot("<R><result>0</result><loots>&lt;Loots</loots></R>");
    EXPECT_TRUE(screen->getRow(2)->isVisible());
}

TEST_F(LootSceneTest, TappingAnEmptyRowAsksNothingAndAFilledRowAsksToRaid) {
    LootScene* screen = showLoot(lootAnswer({loot("a&uid=x", "Bren", 10, "", {})}));
    // The row is hidden for lack of a player and is shown by hand for the tap. What must keep the
    // confirmation away is the missing player, not the row's visibility.
    screen->getRow(2)->setVisible(true);
    tap(screen->getRow(2));
    EXPECT_TRUE(confirmations().empty());
    tap(screen->getRow(1));
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations()[0]->getMessageLabel()->getString(),
              text("LootHint1") + "Bren" + text("LootHint2"));
    tap(confirmations()[0]->getOkButton());
    frames(1);
    // The uid is percent-encoded, with the ampersand as %26 and the equals sign as %3D. Sent raw,
    // it would split into a second uid parameter in the body.
    EXPECT_EQ(bodiesOf("loot"), std::vector<std::string>{"uid=u7&lootuid=a%26uid%3Dx&canAvenge=1"});
}

TEST_F(LootSceneTest, ARefusedRaidSaysWhy) {
    // The waiting time is part of the message for two results only: 6 puts it in front of its text
    // and 9 between two texts. Result 10 has no message, so its empty string means that no box is
    // expected.
    const struct {
        int result;
        std::string shown;
    } cases[] = {
        {2, text("LootHint3")},
        {3, text("LootHint4")},
        {4, text("LootHint5")},
        {5, text("LootHint6")},
        {6, "12" + text("LootHint7")},
        {7, text("LootHint8")},
        {8, text("LootHint9")},
        {9, text("LootHint10") + "12" + text("LootHint11")},
        {10, ""},
    };
    for (const auto& c : cases) {
        raid("<R><result>" + std::to_string(c.result) + "</result><timeLeft>12</timeLeft></R>");
        // The list holds one text at most, so a box left over from an earlier round would fail the
        // comparison as well.
        std::vector<std::string> expected;
        if (!c.shown.empty()) expected.push_back(c.shown);
        EXPECT_EQ(boxTexts(), expected) << c.result;
        EXPECT_TRUE(battleRequests().empty()) << c.result;
    }
}

TEST_F(LootSceneTest, AnAcceptedRaidFightsTheRivalsStoredTeam) {
    raid("<R><result>1</result>" + tableElement("Bren", 2, 10, {{31, 2001}, {32, 2003}}) + "</R>");
    // The order matters as much as the set: the role is selected, then the battle is created, then
    // it is started. The indexes 1 and 2 used below rely on it.
    ASSERT_EQ(battleRequestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    // The cast gives null when the event is of another type, and the ASSERT then stops the test
    // before the fields are read.
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(battleRequests()[1].event);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->mode, LootItem::kStoredTeamMode);
    ASSERT_TRUE(create->opponentRole);
    EXPECT_EQ(create->opponentRole->m_name, "Bren");
    int deckCards = 0;
    // The deck may hold entries with a null card, so its size would not do: only filled places
    // count. The two cards of the table give 2.
    for (const auto& entry : create->opponentRole->m_deck) deckCards += entry.second != nullptr;
    EXPECT_EQ(deckCards, 2);
    auto start = std::dynamic_pointer_cast<REQ_StartBattle>(battleRequests()[2].event);
    EXPECT_EQ(start->stageId, 0);
}

// Without a table the same result 2 shows a refusal box. With a table it shows none, and since the
// result is not 1 no battle starts either.
TEST_F(LootSceneTest, ATableWithAnotherResultStartsNothing) {
    raid("<R><result>2</result>" + tableElement("Bren", 2, 10, {}) + "</R>");
    EXPECT_TRUE(battleRequests().empty());
    EXPECT_TRUE(boxTexts().empty());
}

// A row that received no player is hidden: the screen's back shows there.
TEST_F(LootSceneTest, TheDrawnScreenLeavesAHiddenRowOut) {
    LootScene* screen = showLoot(lootAnswer({loot("r1", "A", 1, "", {})}));
    Director* director = Director::getInstance();
    ASSERT_TRUE(director->snapshot(launched.writable() + "loot.png"));
    // Drawing has to be on before the frame runs, since getLastFrame is read for that frame's
    // picture.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // Takes a point inside the row, 200 across and 60 up from its origin, and converts it to the
    // place on the whole screen where the pixel is read. It works for a hidden row too, because
    // that row still has its position.
    auto pixelAt = [&](Node* row) {
        Point at = row->convertToWorldSpace(Point(200, 60));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    EXPECT_EQ(pixelAt(screen->getRow(1)), (Color4B{0x3a, 0x30, 0x46, 255}));
    EXPECT_EQ(pixelAt(screen->getRow(2)), (Color4B{0x22, 0x20, 0x2c, 255}));
    // The director is one shared object, so drawing would otherwise stay on after this test.
    director->setDrawsFrames(false);
}

}  // namespace
