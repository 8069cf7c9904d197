// The spire's entry screen as the player meets it: the state answer with
// the spire team's heads and force, the rankings and their pages, the
// award, the checks before a climb and the climb against the floor's rival.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActScene/ActScreensTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpireItem.h"
#include "Client/SpireScene/SpirePreItem.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/SpireScene/SpirePreView.h"
#include "Client/SpireScene/SpireScene.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Expected wording is looked up by key in the same resources as the game's messages, so a changed
// text does not break a test.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// False for a null or hidden sprite, so a head that was never built fails the expectation instead
// of crashing the test.
bool showsFrame(Sprite* sprite, const std::string& picture) {
    return sprite && sprite->isVisible() && sprite->isFrameDisplayed(findFrame(picture));
}

using Escape = ActScreensTest;

// The team travels as a document inside a document: the inner list is escaped so that the outer
// answer carries it as plain text. The pair {2, 9001} becomes an entry with spireSlot 2 and slot
// 9001.
std::string spireCards(const std::vector<std::pair<int, int>>& slots) {
    std::string list = "<SpireCards>";
    for (const auto& [spireSlot, slot] : slots)
        list += "<SpireCard spireSlot=\"" + std::to_string(spireSlot) + "\" slot=\"" + std::to_string(slot) +
                "\"/>";
    return "<spireCards>" + Escape::escaped(list + "</SpireCards>") + "</spireCards>";
}

// Row k is named S followed by k, with rank1 = 20 - k and rank2 = k, so the two numbers differ in
// every row but the tenth and a mixed-up label shows. The first row has 19 and 1, the eleventh 9
// and 11.
std::string rankings(const char* element, int count) {
    std::string list = "<R>";
    for (int k = 1; k <= count; ++k)
        list += "<" + std::string(element) + " name=\"S" + std::to_string(k) + "\" party=\"3\" rank1=\"" +
                std::to_string(20 - k) + "\" rank2=\"" + std::to_string(k) + "\" awardSpire=\"5\"/>";
    return Escape::escaped(list + "</R>");
}

class SpirePreSceneTest : public ActScreensTest {
protected:
    // A capacity of 110 takes in the collection slots 101 to 103; a slot
    // above it is the lent card.
    SpirePreSceneTest() { logic().setBagExtend(60); }
    // Also clears a script left behind when a failed ASSERT leaves a test early; that script
    // refers to locals of the test body, which are gone by then.
    ~SpirePreSceneTest() override { Random::reset(); }

    // Already escaped, because it goes into the answer as the text of an element. It has three
    // stars and a stamina of 0, so a test can tell whether the screen takes the stamina from the
    // answer.
    static constexpr const char* kFriendCard =
        "&lt;Card slot=\"9001\" cardIndex=\"2003\" start=\"3\" level=\"7\" semiPentacle=\"2\" "
        "stamina=\"0\"/&gt;";

    // The answer is queued before the scene is shown, because the screen sends getSpire on
    // entering. Loops call this once per case and then count requests, so they depend on fresh()
    // starting an empty record. The hero and the cards keep what a test set beforehand.
    SpirePreScene* showSpire(const std::string& children) {
        fresh().addAnswer(gameUrl("getSpire", "CardService.asmx"),
                          "<R><result>0</result>" + children + "</R>");
        Director::getInstance()->replaceScene(SpirePreScene::scene());
        frames(2);
        // Drops the sounds of opening the screen, so that later reads start empty.
        takeEffects();
        return running<SpirePreScene>();
    }
    // A floor with this force limit and spire team, a rival to climb to.
    SpirePreScene* showTeam(int rank, int forceLimit, const std::vector<std::pair<int, int>>& slots,
                            const std::string& more = "") {
        // The rival's id holds an ampersand and an equals sign on purpose. It is escaped here for
        // the XML, read back as r&uid=x, and has to be encoded once more when it goes into a form
        // body.
        return showSpire("<spireRank>" + std::to_string(rank) + "</spireRank><forceLimit>" +
                         std::to_string(forceLimit) + "</forceLimit><rivalUid>r&amp;uid=x</rivalUid>" +
                         spireCards(slots) + more);
    }
    // Taken from the card itself, so the expected force follows the card data instead of a number
    // fixed here.
    int battlePoint(int slot) const { return card(slot)->getBattlePoint(); }
    // The finger goes down in the middle of the ranking view, so a move of 40 either way stays on
    // it. A negative dx is a drag to the left, which asks for the next page.
    void swipe(SpirePreScene* screen, float dx) {
        ScrollView* view = screen->getRankingScroll();
        Point start =
            view->convertToWorldSpace(Point(view->getViewSize().width / 2, view->getViewSize().height / 2));
        TouchDispatcher* touches = TouchDispatcher::getInstance();
        touches->touchBegan(0, start);
        touches->touchMoved(0, Point(start.x + dx, start.y));
        touches->touchEnded(0, Point(start.x + dx, start.y));
    }
};

TEST_F(SpirePreSceneTest, TheStateAnswerShowsTheFloorTheTeamAndItsForce) {
    hero().m_coupon = 8;
    // One entry for each kind: an owned card, the lent card, a slot with no owned card behind it,
    // and spire slot 9, which lies outside the tower's eight.
    SpirePreScene* screen = showTeam(
        4, 50, {{1, 101}, {2, 9001}, {3, 77}, {9, 102}},
        "<spireAwardCoupon>12</spireAwardCoupon><owner>Odo</owner><spireFriendCard>" +
            std::string(kFriendCard) + "</spireFriendCard><spireRankings>" + rankings("SpireRanking", 11) +
            "</spireRankings><oldSpireRankings>" + rankings("OldSpireRanking", 2) + "</oldSpireRankings>");
    ASSERT_TRUE(screen);
    EXPECT_EQ(bodiesOf("getSpire", "CardService.asmx"), std::vector<std::string>{"uid=u7&owner="});
    EXPECT_TRUE(logic().isScreenOpen(ClientLogic::Screen::SpireEntry));
    EXPECT_EQ(screen->getRankLabel()->getString(), "4" + text("SpireStep2"));
    // Floor 4 at ten coupons a floor. The award beneath it is a separate number that comes
    // straight from the answer.
    EXPECT_EQ(screen->getRankCouponLabel()->getString(), "+40");
    EXPECT_EQ(screen->getAwardLabel()->getString(), "+12");
    EXPECT_EQ(screen->getCouponLabel()->getString(), "8");
    EXPECT_TRUE(showsFrame(screen->getPortrait(), "monster/datianshitou.png"));
    EXPECT_EQ(screen->getOwner(), "Odo");
    EXPECT_EQ(screen->getRivalUid(), "r&uid=x");

    // The lent card: full stamina whatever the answer says.
    ASSERT_TRUE(screen->getFriendCard());
    const std::shared_ptr<CardData>& lent = screen->getFriendCard()->getCardData();
    EXPECT_EQ(lent->m_slot, 9001);
    EXPECT_EQ(lent->m_cardIndex, 2003);
    // The three stars of the lent card, not the 0 sent with it.
    EXPECT_EQ(lent->m_stamina, 3);
    EXPECT_EQ(lent->m_semiPentacle, 2);

    EXPECT_TRUE(showsFrame(screen->getHead(1), "monster/langtou.png"));
    EXPECT_EQ(screen->getHead(1)->getColor(), (Color3B{255, 255, 255}));
    EXPECT_TRUE(showsFrame(screen->getHead(2), "monster/huolingtou.png")) << "the friend's card";
    EXPECT_FALSE(screen->getHead(3)->isVisible()) << "a card no longer owned";
    // The entry for 77 stays in the map although its head is hidden, while spire slot 9 is
    // dropped. An entry in the map therefore does not prove that there is a card, and code that
    // reads it must still look the card up.
    EXPECT_EQ(screen->getSlotMap(), (std::map<int, int>{{1, 101}, {2, 9001}, {3, 77}}));
    EXPECT_EQ(screen->getForce(), battlePoint(101)) << "the friend's card never counts";
    EXPECT_EQ(screen->getForceLabel()->getString(), std::to_string(battlePoint(101)) + "/50");

    // All eleven rows are kept; the page below shows ten of them.
    EXPECT_EQ(screen->getRankings().size(), 11u);
    EXPECT_EQ(screen->getOldRankings().size(), 2u);
    const auto& rows = screen->getRankingView()->getRows();
    ASSERT_EQ(rows.size(), 10u);
    // Rows are 79 high and run from the top down while y grows upwards: the first sits at 790 - 37
    // = 753, the tenth 9 x 79 = 711 lower at 42.
    EXPECT_EQ(rows[0]->getPosition(), (Point{183, 79 * 10 - 37}));
    EXPECT_EQ(rows[9]->getPositionY(), 79 * 10 - 37 - 79 * 9);
    EXPECT_FLOAT_EQ(screen->getRankingView()->getContentSize().height, 79 * 10 + 6);
    EXPECT_EQ(rows[0]->getRank1Label()->getString(),
              text("SpirePreItemRank1") + "19" + text("SpirePreItemRank2"));
    EXPECT_EQ(rows[0]->getRank2Label()->getString(), text("SpirePreItemRank3") + "1");
    EXPECT_TRUE(rows[0]->getBack()->isFrameDisplayed(findFrame(SpirePreItem::kCurrentBack)));
    EXPECT_TRUE(rows[0]->getAwardLabel()->isVisible());
}

TEST_F(SpirePreSceneTest, TheForceLabelIsRedBelowTheLimitAndGreenAtIt) {
    hero().m_level = 8;
    const int force = battlePoint(101);
    // The two limits lie on either side of the border: a force equal to the limit may climb, one
    // point short may not. The label's colour and the launch check have to agree on it.
    const struct {
        int limit;
        Color3B colour;
        bool climbs;
    } cases[] = {{force, {0, 222, 0}, true}, {force + 1, {222, 0, 0}, false}};
    for (const auto& c : cases) {
        SpirePreScene* screen = showTeam(2, c.limit, {{1, 101}});
        EXPECT_EQ(screen->getForceLabel()->getColor(), c.colour) << c.limit;
        tap(screen->getLaunchButton());
        frames(1);
        // No goSpire answer is queued, so this counts the request alone and no battle follows.
        EXPECT_EQ(bodiesOf("goSpire").size(), c.climbs ? 1u : 0u) << c.limit;
        if (!c.climbs) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{text("SpireLowForce")});
        } else {
            // Unencoded, the id r&uid=x would end at the ampersand and add a second field named
            // uid to the body.
            EXPECT_EQ(bodiesOf("goSpire")[0], "sender_uid=u7&rival_uid=r%26uid%3Dx");
        }
    }
}

TEST_F(SpirePreSceneTest, TheFloorGivesItsCoupons) {
    // Floors 0 and 10 pay ten coupons a floor, but floor 11 drops to 30, so 10 and 11 together
    // hold the place where the rule changes.
    const struct {
        int rank;
        const char* coupons;
    } cases[] = {{0, "+0"}, {10, "+100"}, {11, "+30"}};
    for (const auto& c : cases) {
        SpirePreScene* screen = showTeam(c.rank, 0, {});
        EXPECT_EQ(screen->getRankCouponLabel()->getString(), c.coupons) << c.rank;
    }
}

TEST_F(SpirePreSceneTest, ALaunchNeedsACardThatClimbsAndRestedOwnCards) {
    // Holds for all the cases, though just the fourth puts this card in the team.
    card(102)->m_stamina = 0;
    // The first three teams have entries but no usable card, so counting entries would wrongly let
    // them through. In the fourth, one exhausted own card blocks the launch although 101 is
    // rested. The last shows that the lent card alone is enough and that its stamina does not
    // count.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> slots;
        bool lent;
        const char* box;
    } cases[] = {
        {"all empty", {{1, -1}, {2, -1}}, false, "SpireNoCard"},
        {"sold cards only", {{1, 77}, {2, 78}}, false, "SpireNoCard"},
        {"a friend entry without the friend's card", {{1, 9001}}, false, "SpireNoCard"},
        {"an exhausted own card", {{1, 101}, {2, 102}}, false, "SpireLowStamina"},
        {"the exhausted friend's card", {{1, 9001}}, true, nullptr},
    };
    for (const auto& c : cases) {
        // A force limit of 0 keeps the force check from refusing first, so the box that appears
        // belongs to the check under test.
        SpirePreScene* screen = showTeam(
            3, 0, c.slots,
            c.lent ? "<owner>Odo</owner><spireFriendCard>" + std::string(kFriendCard) + "</spireFriendCard>"
                   : "");
        tap(screen->getLaunchButton());
        frames(1);
        if (c.box) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{text(c.box)}) << c.what;
            EXPECT_TRUE(bodiesOf("goSpire").empty()) << c.what;
            // A refused launch must leave the hero's team untouched; it is filled once the checks
            // have passed.
            EXPECT_TRUE(hero().m_spireCards.empty()) << c.what;
        } else {
            EXPECT_EQ(bodiesOf("goSpire").size(), 1u) << c.what;
            // The team is set although no answer to goSpire is queued.
            EXPECT_EQ(hero().m_spireCards.size(), 1u) << c.what;
        }
    }
}

TEST_F(SpirePreSceneTest, ElevenRankingsMakeTwoPagesAndTheSwitchShowsTheLastPeriod) {
    SpirePreScene* screen =
        showTeam(1, 0, {},
                 "<spireRankings>" + rankings("SpireRanking", 11) + "</spireRankings><oldSpireRankings>" +
                     rankings("OldSpireRanking", 3) + "</oldSpireRankings>");
    // Paging stops at both ends: a swipe past the first or the last page leaves the number as it
    // was instead of wrapping round.
    swipe(screen, 40);
    EXPECT_EQ(screen->getPage(), 1) << "right on the first page";
    swipe(screen, -40);
    EXPECT_EQ(screen->getPage(), 2);
    ASSERT_EQ(screen->getRankingView()->getRows().size(), 1u);
    // A short page does not follow the full page's rule, which would put a single row at 79 - 37 =
    // 42.
    EXPECT_EQ(screen->getRankingView()->getRows()[0]->getPositionY(), 437);
    swipe(screen, -40);
    EXPECT_EQ(screen->getPage(), 2) << "left on the last page";

    ControlButton* button = screen->getSwitchButton();
    // The tag holds the state of the switch: 1 for the current rankings, 2 for those of the last
    // period.
    EXPECT_EQ(button->getTag(), 1);
    tap(button);
    EXPECT_EQ(button->getTag(), 2);
    // The switch goes back to the first page. The old list has three rows, so staying on page 2
    // would show nothing.
    EXPECT_EQ(screen->getPage(), 1);
    const auto& rows = screen->getRankingView()->getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->getBack()->isFrameDisplayed(findFrame(SpirePreItem::kPreviousBack)));
    // Rows of the last period hide both the award's number and its icon.
    EXPECT_FALSE(rows[0]->getAwardLabel()->isVisible());
    EXPECT_FALSE(rows[0]->getAwardIcon()->isVisible());
    tap(button);
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_EQ(screen->getRankingView()->getRows().size(), 10u);
}

TEST_F(SpirePreSceneTest, TheAwardSetsTheCouponsUnlessNegative) {
    // The answer is the new total, not an amount to add: 25 replaces the 3 instead of making 28,
    // and the open award falls to 0. A negative answer changes neither the coupons nor the award.
    const struct {
        const char* answer;
        const char* label;
        int coupons;
        const char* award;
    } cases[] = {{"<int>25</int>", "25", 25, "+0"}, {"<int>-1</int>", "3", 3, "+12"}};
    for (const auto& c : cases) {
        // Set again for each case, because the first one leaves the hero with 25.
        hero().m_coupon = 3;
        SpirePreScene* screen = showTeam(1, 0, {}, "<spireAwardCoupon>12</spireAwardCoupon>");
        server().addAnswer(gameUrl("getSpireAward"), c.answer);
        tap(screen->getButton("onAwardSpire"));
        frames(2);
        EXPECT_EQ(screen->getCouponLabel()->getString(), c.label) << c.answer;
        EXPECT_EQ(hero().m_coupon, c.coupons) << c.answer;
        EXPECT_EQ(screen->getAwardLabel()->getString(), c.award) << c.answer;
    }
}

TEST_F(SpirePreSceneTest, TheTowerGetsTheTeamAndTheShopItsTab) {
    // The entry with -1 is an empty slot and must reach the tower as one, not as a card to look
    // up.
    SpirePreScene* screen = showTeam(6, 40, {{1, 101}, {4, -1}});
    tap(screen->getButton("onSpireView"));
    frames(1);
    SpireScene* tower = running<SpireScene>();
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->getSlot(1)->getCardSlot(), 101);
    EXPECT_FALSE(tower->getSlot(4)->holdsCard());
    EXPECT_EQ(tower->getForceLabel()->getString(),
              text("SpireForce") + std::to_string(battlePoint(101)) + "/40");
    // The tower was pushed over the entry screen, so the screen pointer is still good after the
    // pop. Showing the screen again sends getSpire a second time, which picks up a team changed in
    // the tower.
    Director::getInstance()->popScene();
    frames(2);
    EXPECT_EQ(bodiesOf("getSpire", "CardService.asmx").size(), 2u) << "asked again when the tower closes";
    tap(screen->getButton("onSpireShop"));
    EXPECT_EQ(ShopScene::getDisplayType(), 3) << "the shop opens on its third tab";
}

TEST_F(SpirePreSceneTest, TheClimbTopsTheRivalUpAndRaisesItForTheFloor) {
    hero().m_level = 30;
    SpirePreScene* screen = showTeam(4, 0, {{1, 101}}, "<owner>Odo</owner>");
    // Cards 61 and 62 are the ones the spire list below points to. The list is inserted just
    // before the closing tag of the table, so the element has to end with exactly that tag.
    std::string table = tableElement("Rival", 3, 12, {{61, 2001}, {62, 2003}});
    // Two spire members of the rival's own.
    table.insert(table.size() - std::string("</Table>").size(),
                 "<spireCard>" +
                     escaped("<SpireCards><SpireCard spireSlot=\"2\" slot=\"61\"/><SpireCard spireSlot=\"5\" "
                             "slot=\"62\"/></SpireCards>") +
                     "</spireCard>");
    server().addAnswer(gameUrl("goSpire"), "<R><result>1</result>" + table + "</R>");
    // Draws in pairs: (a, b) gives (a mod 5 + 1) x 100 + b mod 4 + 1; the
    // battle's own draws after them are the generator's.
    const std::vector<long> scripted = {0, 0, 4, 3, 1, 2, 3, 1};
    // The four pairs traced: (0, 0) gives 101, (4, 3) gives 504, (1, 2) gives 203 and (3, 1) gives
    // 402. Slots 2 and 5 hold the rival's own cards and take no draw.
    size_t drawn = 0;
    // Falls back to the generator once the script is used up, because the battle goes on drawing
    // after the team is made. The count then stays at eight.
    Random::script([&] { return drawn < scripted.size() ? scripted[drawn++] : lrand48(); });
    tap(screen->getLaunchButton());
    frames(2);
    // An ASSERT, since the code below picks the requests by their place in this order.
    ASSERT_EQ(battleRequestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    EXPECT_EQ(logic().getSpireFriendName(), "Odo");
    auto select = std::dynamic_pointer_cast<REQ_SelectRole>(battleRequests()[0].event);
    // The override is for the rival; the hero goes in without one.
    EXPECT_EQ(select->role->m_levelOverride, 0);
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(battleRequests()[1].event);
    ASSERT_TRUE(create && create->opponentRole);
    EXPECT_EQ(create->mode, SpirePreScene::kSpireMode);
    const Role& rival = *create->opponentRole;
    // Rank 4: five members; slots 1, 3 and 4 drawn (101, 504 missing, 203),
    // then 6 (402).
    std::map<int, int> team;
    // An entry may hold no card, so those are left out and the drawn index that does not exist
    // shows as a gap at slot 3.
    for (const auto& [slot, cardData] : rival.m_spireCards) {
        if (cardData) team[slot] = cardData->m_cardIndex;
    }
    EXPECT_EQ(team, (std::map<int, int>{{1, 101}, {2, 2001}, {4, 203}, {5, 2003}, {6, 402}}));
    // Half the hero's level, two for each floor and five: 15 + 8 + 5 = 28.
    EXPECT_EQ(rival.m_levelOverride, 30 / 2 + 2 * 4 + 5);
    // Here 0.3 + 0.2 = 0.5, which adds about 1000 health, 100 attack and 400 ap to the base role.
    // The sums are done in float and cut to int at the end, because another order of rounding
    // could be one off.
    const float f = 30 / 100.0f + 4 / 20.0f;
    Role base;
    base.import(GameRes::resFindRoleData(1));
    EXPECT_EQ(rival.m_maxHpAdd, static_cast<int>(static_cast<float>(base.m_maxHpAdd) + f * 2000.0f));
    EXPECT_EQ(rival.m_attackAdd, static_cast<int>(static_cast<float>(base.m_attackAdd) + f * 200.0f));
    EXPECT_EQ(rival.m_apAdd, static_cast<int>(static_cast<float>(base.m_apAdd) + f * 800.0f));
    auto start = std::dynamic_pointer_cast<REQ_StartBattle>(battleRequests()[2].event);
    EXPECT_EQ(start->stageId, 0);
    EXPECT_EQ(hero().m_spireCards.size(), 1u);
    // All eight scripted draws were used; fewer would mean that a slot was filled without drawing.
    EXPECT_EQ(drawn, scripted.size());
    Random::reset();
}

// The refusal carries a complete rival, so it is the result of 2 that stops the battle and not a
// missing opponent. The player gets no message box either.
TEST_F(SpirePreSceneTest, AClimbTheServerRefusesStartsNothing) {
    SpirePreScene* screen = showTeam(4, 0, {{1, 101}});
    server().addAnswer(gameUrl("goSpire"),
                       "<R><result>2</result>" + tableElement("Rival", 3, 12, {}) + "</R>");
    tap(screen->getLaunchButton());
    frames(2);
    EXPECT_TRUE(battleRequests().empty());
    EXPECT_TRUE(boxTexts().empty());
}

}  // namespace

namespace {

using SpirePreSceneDrawnTest = SpirePreSceneTest;

// An exhausted own card's head is drawn tinted red; a rested one as it is.
TEST_F(SpirePreSceneDrawnTest, AnExhaustedHeadIsDrawnRed) {
    // Two cards of one creature, one of them exhausted.
    auto rested = std::make_shared<CardData>(*card(102));
    rested->m_slot = 104;
    logic().GetCardManager()->AddLocalCard(rested);
    // Exhausted after the copy was made, so the copy in slot 104 keeps its stamina. Both heads
    // then show the same picture and can be compared pixel by pixel.
    card(102)->m_stamina = 0;
    SpirePreScene* screen = showTeam(2, 0, {{1, 104}, {2, 102}});
    EXPECT_EQ(screen->getHead(2)->getColor(), (Color3B{150, 50, 50}));
    Director* director = Director::getInstance();
    ASSERT_TRUE(director->snapshot(launched.writable() + "spire-pre.png"));
    // Frames are drawn into a canvas only while this is on, so it must be set before the frame
    // runs. The director is shared, hence the switch back at the end.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    auto middle = [&](Sprite* head) {
        // A point just inside the head's origin corner, taken to world space and cut to whole
        // pixels. Both heads are read at the same place of the same picture.
        Point at = head->convertToWorldSpace(Point(4, 4));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Color4B plain = middle(screen->getHead(1));
    const Color4B tinted = middle(screen->getHead(2));
    // The tint scales the picture's channels.
    EXPECT_NEAR(tinted.r, plain.r * 150 / 255, 2);
    // A green of 200 would become 200 x 50 / 255 = 39; the margin of 2 allows for rounding in the
    // drawing.
    EXPECT_NEAR(tinted.g, plain.g * 50 / 255, 2);
    EXPECT_NEAR(tinted.b, plain.b * 50 / 255, 2);
    // Guards the comparison: on a black pixel the scaled and the plain channel are both 0, and the
    // checks above would pass without any tint.
    EXPECT_GT(plain.g, 60);
    director->setDrawsFrames(false);
}

}  // namespace
