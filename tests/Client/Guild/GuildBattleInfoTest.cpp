// The guild-battle information popup: the board of members and the event
// log of the player's guild.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/GBMemberSingle.h"
#include "Client/Guild/GuildBattleInfo.h"
#include "Client/WebAnswer.h"
#include "GuildBattleTest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

class GuildBattleInfoTest : public GuildBattleTest {
protected:
    // Opens the popup through the map's own handler and gives the frame a chance to run before
    // looking for it. Null stands for a map that did not open as well as for none or more than one
    // popup, so callers have to assert on the result.
    GuildBattleInfo* openInfo() {
        if (!openMap()) return nullptr;
        map()->onGuildBattleInfo(nullptr);
        frames(1);
        std::vector<GuildBattleInfo*> popups = childrenOf<GuildBattleInfo>(map());
        return popups.size() == 1 ? popups[0] : nullptr;
    }
    // The container's child order need not be the order on screen, so the rows are sorted by
    // height, the highest first. Rows at the same height keep their child order.
    std::vector<GBMemberSingle*> boardFromTop(GuildBattleInfo* popup) const {
        std::vector<GBMemberSingle*> rows = childrenOf<GBMemberSingle>(popup->getBoard()->getContainer());
        std::stable_sort(rows.begin(), rows.end(), [](GBMemberSingle* a, GBMemberSingle* b) {
            return a->getPositionY() > b->getPositionY();
        });
        return rows;
    }
    // Expected strengths come from the same card model as the popup's, so they follow the data
    // files instead of repeating numbers from them. The card index is fixed; only the level
    // varies.
    static int points(int level) {
        CardData card;
        card.m_cardIndex = 2001;
        card.m_level = level;
        return card.getBattlePoint();
    }
};

TEST_F(GuildBattleInfoTest, TheBoardRanksMembersAndTheLaterOfEqualsStandsHigher) {
    // The answer has to be in place before openInfo, because the popup sends its request while it
    // opens.
    guildAnswer("getGuildBattleBoard", "getGuildBattleBoard.xml");
    GuildBattleInfo* popup = openInfo();
    ASSERT_TRUE(popup);
    std::vector<GBMemberSingle*> rows = boardFromTop(popup);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> order;
    for (GBMemberSingle* row : rows) order.push_back(row->getUid());
    EXPECT_EQ(order, (std::vector<std::string>{"d", "c", "a", "b"}));
    EXPECT_EQ(rows[1]->getLabBP()->getString(), std::to_string(points(20)));
    EXPECT_EQ(rows[3]->getLabBP()->getString(), "0");
    EXPECT_EQ(rows[3]->getHead()->getCardIndex(), -1) << "no cards: an empty head";
    EXPECT_EQ(rows[0]->getLabName()->getString(), "Dina");
    EXPECT_EQ(rows[0]->getPositionX(), rows[0]->getContentSize().width / 2 + 95);
    EXPECT_EQ(popup->getBoard()->getContentSize().height, 400);
}

// The board stops at 201 rows however many members the answer holds. Its height follows the rows
// made, not the members received: 201 x 100 = 20100, the same 100 a row that gives 400 for four
// members.
TEST_F(GuildBattleInfoTest, ABoardOf250MembersShows201) {
    guildAnswer("getGuildBattleBoard", "getGuildBattleBoard-250.xml");
    GuildBattleInfo* popup = openInfo();
    ASSERT_TRUE(popup);
    EXPECT_EQ(childrenOf<GBMemberSingle>(popup->getBoard()->getContainer()).size(), 201u);
    EXPECT_EQ(popup->getBoard()->getContentSize().height, 20100);
}

TEST_F(GuildBattleInfoTest, EachEventIsOneColouredLine) {
    guildAnswer("getGuildBattleEvent", "getGuildBattleEvent.xml");
    GuildBattleInfo* popup = openInfo();
    ASSERT_TRUE(popup);
    std::vector<LabelTTF*> lines = childrenOf<LabelTTF>(popup->getLog()->getContainer());
    ASSERT_EQ(lines.size(), 7u);
    // The attack's strength is the sum of two cards, 2001 at level 10 and 2002 at level 20. The
    // second is built by hand because points() only knows 2001.
    const int g = points(10) + [] {
        CardData card;
        card.m_cardIndex = 2002;
        card.m_level = 20;
        return card.getBattlePoint();
    }();
    // Made by the same call that measures the time passed, so the expected suffix doesn't depend
    // on the day the test runs. Only one of the expected lines carries it.
    const std::string since = "(" + logic()->getGtimePassedNow("2015-06-10 18:30:00") + ")";
    // The last entry takes its colour from the label itself, so for that line only the text and
    // the position are really checked.
    const struct {
        std::string text;
        Color3B colour;
    } expected[] = {
        {"Tidewatch attacked with " + std::to_string(g) + " battle points at Sky Citadel.", {255, 255, 255}},
        {"Tidewatch attacked us with " + std::to_string(g) + " battle points at Sky Citadel." + since,
         {255, 255, 255}},
        {"", {255, 255, 255}},
        {"Tidewatch fought at River Keep: 120 damage dealt, 80 taken.", {255, 0, 0}},
        {"Tidewatch took Crystal Mine.", {255, 255, 0}},
        {"Tidewatch lost Frost Hollow.", {255, 255, 0}},
        {"", lines[6]->getColor()},
    };
    // Follows the stacking rule: each line starts at the floored start of the line before plus
    // that line's full height. With heights of 20.5 the starts would be 0, 20.5 and 40.5, not 41,
    // because 20.5 is floored to 20 first. After the loop y is the height the whole log must have.
    float y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->getString(), expected[i].text) << i;
        EXPECT_EQ(lines[i]->getColor(), expected[i].colour) << i;
        EXPECT_EQ(lines[i]->getPosition(), Point(0, y)) << i;
        y = std::floor(y) + lines[i]->getContentSize().height;
    }
    EXPECT_EQ(popup->getLog()->getContentSize().height, y);
    EXPECT_GT(lines[2]->getContentSize().height, 0) << "an empty line still takes its place";
}

// The guild's name holds a %s that would be taken for a conversion if the finished text went
// through a formatting call once more to get its time suffix. The eventData is XML escaped inside
// XML: the outer parse yields it as plain text, and the guild's name is in the element within.
TEST_F(GuildBattleInfoTest, APercentInTheTimeSuffixStaysText) {
    const std::string xml =
        "<Event><type>3</type><scene>2</scene><time>2015-06-10 18:30:00</time>"
        "<eventData>&lt;E&gt;&lt;DamageData attackGuildName=\"100%s\"/&gt;&lt;/E&gt;</eventData></Event>";
    TiXmlDocument doc;
    std::string error;
    ASSERT_TRUE(WebAnswer::parse(xml, doc, error));
    openMap();
    std::string text;
    Color3B colour{0, 0, 0};
    // eventLine is static and needs only the event's element, so the line can be checked without
    // opening the popup.
    ASSERT_TRUE(GuildBattleInfo::eventLine(*doc.RootElement(), text, colour));
    EXPECT_EQ(text, "100%s took Crystal Mine.(" + logic()->getGtimePassedNow("2015-06-10 18:30:00") + ")");
}

}  // namespace
