// The event ranking: pages of ten rows turned by horizontal swipes over
// the list, and the player's own row under it.
#include <gtest/gtest.h>

#include "ActScreensTest.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ActScene/ActSceneItem.h"
#include "Client/ActScene/ActSceneView.h"
#include "Client/CTexture2DCache.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/GameRes.h"
#include "platform/draw/Canvas.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Rows run P1, P2 and so on with damage 1000 - k, so falling damage agrees with rising rank: P1
// has 999 at rank 1, P23 has 977 at rank 23. Text in extra goes in after the last generated row,
// still inside the list element.
std::string rankings(int count, const std::string& extra = "") {
    std::string list = "<ActSceneRankings>";
    for (int k = 1; k <= count; ++k)
        list += "<ActSceneRanking name=\"P" + std::to_string(k) + "\" party=\"2\" damage=\"" +
                std::to_string(1000 - k) + "\" rank=\"" + std::to_string(k) + "\" runestone=\"3\"/>";
    return list + extra + "</ActSceneRankings>";
}

class ActSceneRankingTest : public ActScreensTest {
protected:
    // The ranking is a document of its own that travels as the text of one element, so it is
    // escaped before it goes into the state answer.
    ActScene* showRanking(const std::string& list) {
        return showMap(state("<remainHp>10</remainHp><courage>1</courage><actSceneRankings>" + escaped(list) +
                             "</actSceneRankings>"));
    }
    // The shop over the map and closed again: the map asks anew.
    void reshow() {
        // The map stays on the stack under the shop, so a test's ActScene pointer holds across
        // this call. The answer for the second state request has to be scripted before it.
        Director::getInstance()->pushScene(ShopScene::scene());
        frames(1);
        Director::getInstance()->popScene();
        frames(3);
    }
    Point listMiddle(ActScene* map) const {
        ScrollView* view = map->getRankingScroll();
        return view->convertToWorldSpace(
            Point(view->getViewSize().width / 2, view->getViewSize().height / 2));
    }
    void swipe(ActScene* map, float dx, float dy) {
        TouchDispatcher* touches = TouchDispatcher::getInstance();
        // The start is worked out from the view's own size and taken to world space, since touches
        // are given in world coordinates. Both the move and the end use the same target, so one
        // swipe is a single step of dx, dy.
        Point start = listMiddle(map);
        touches->touchBegan(0, start);
        touches->touchMoved(0, Point(start.x + dx, start.y + dy));
        touches->touchEnded(0, Point(start.x + dx, start.y + dy));
    }
    std::vector<float> rowYs(ActScene* map) const {
        std::vector<float> ys;
        for (const auto& row : map->getRankingView()->getRows()) ys.push_back(row->getPositionY());
        return ys;
    }
};

TEST_F(ActSceneRankingTest, TwentyThreeEntriesMakeThreePagesTurnedBySwipes) {
    ActScene* map = showRanking(rankings(23));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getRankings().size(), 23u);
    std::vector<float> first;
    // Ten rows 77 apart fill the page height of 770: the first stands at 730, 40 below the top,
    // and the last at 730 - 693 = 37.
    for (int k = 0; k < 10; ++k) first.push_back(730.0f - 77 * k);
    EXPECT_EQ(rowYs(map), first);
    EXPECT_FLOAT_EQ(map->getRankingView()->getContentSize().height, 770);
    EXPECT_EQ(map->getRankingView()->getRows()[0]->getPositionX(), 183);
    EXPECT_EQ(map->getRankingView()->getRows()[0]->getNameLabel()->getString(), "P1");

    swipe(map, 40, 0);
    EXPECT_EQ(map->getPage(), 1) << "right on the first page";
    // Two left swipes lead from page 1 to 3, which also shows that the right swipe before them
    // left no page 0 behind.
    swipe(map, -40, 0);
    swipe(map, -40, 0);
    EXPECT_EQ(map->getPage(), 3);
    // The last page holds P21 to P23. Three rows would need only 231, yet the content stays 385
    // high, five rows' worth, and the first row again stands 40 below the top: 385 - 40 = 345,
    // then 268 and 191.
    EXPECT_EQ(rowYs(map), (std::vector<float>{345, 268, 191}));
    EXPECT_FLOAT_EQ(map->getRankingView()->getContentSize().height, 385);
    EXPECT_EQ(map->getRankingView()->getRows()[0]->getNameLabel()->getString(), "P21");
    swipe(map, -40, 0);
    EXPECT_EQ(map->getPage(), 3) << "left on the last page";
    swipe(map, 40, 0);
    EXPECT_EQ(map->getPage(), 2);
    EXPECT_EQ(map->getDirection(), ActScene::kNone) << "reset when the touch ends";
}

TEST_F(ActSceneRankingTest, MovesTooSmallOrTooDiagonalSetNoDirection) {
    ActScene* map = showRanking(rankings(23));
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    // Ten across and eight up is too diagonal and 2, 1 is too short, so neither counts. The other
    // three are clearly longer along one axis, and a positive dy means up.
    const struct {
        float dx, dy;
        int direction;
    } cases[] = {{10, 8, ActScene::kNone},
                 {2, 1, ActScene::kNone},
                 {-12, 2, ActScene::kLeft},
                 {1, 9, ActScene::kUp},
                 {0, -9, ActScene::kDown}};
    for (const auto& c : cases) {
        Point start = listMiddle(map);
        touches->touchBegan(0, start);
        touches->touchMoved(0, Point(start.x + c.dx, start.y + c.dy));
        EXPECT_EQ(map->getDirection(), c.direction) << c.dx << "," << c.dy;
        // The same point is reported twice before the touch ends. The page count after the loop
        // shows that the repeated move does not turn a second page.
        touches->touchMoved(0, Point(start.x + c.dx, start.y + c.dy));
        touches->touchEnded(0, Point(start.x + c.dx, start.y + c.dy));
    }
    // All five cases run on one map, so the page carries over from case to case: it starts at 1
    // and only the -12, 2 move turns it. Up and down set a direction but leave the page alone.
    EXPECT_EQ(map->getPage(), 2) << "the one left swipe";
    // A swipe outside the list turns nothing.
    touches->touchBegan(0, Point(100, 400));
    // This is the same 40 to the left that turns a page inside the list, and a third page is there
    // to turn to, so only the starting point can hold it back.
    touches->touchMoved(0, Point(60, 400));
    touches->touchEnded(0, Point(60, 400));
    EXPECT_EQ(map->getPage(), 2);
}

TEST_F(ActSceneRankingTest, TheOwnRowIsThePlayersLastEntryOrAPlaceholder) {
    ActScene* map =
        showRanking(rankings(2,
                             "<ActSceneRanking name=\"Ayla\" party=\"1\" damage=\"77\" rank=\"9\" "
                             "runestone=\"4\"/>"));
    // Ayla comes after P1 and P2 in the list, and the own row must show her figures, 77, 9 and 4,
    // not those of the first entry.
    ActSceneItem* own = map->getOwnRow();
    EXPECT_EQ(own->getNameLabel()->getString(), "Ayla");
    EXPECT_EQ(own->getDamageLabel()->getString(), text("ActSceneItem1") + "77");
    EXPECT_EQ(own->getRankLabel()->getString(), text("ActSceneItem2") + "9");
    EXPECT_EQ(own->getRunestoneLabel()->getString(), "+4");

    // A new map replaces the first one, so the own row has to be fetched again as well. P1 to P3
    // hold no entry for the player, which leaves the name, a fixed portrait and zeros.
    map = showRanking(rankings(3));
    own = map->getOwnRow();
    EXPECT_EQ(own->getNameLabel()->getString(), "Ayla");
    EXPECT_TRUE(own->getPortrait()->isFrameDisplayed(findFrame("monster/datianshitou.png")));
    EXPECT_EQ(own->getDamageLabel()->getString(), text("ActSceneItem1") + "0");
    EXPECT_EQ(own->getRankLabel()->getString(), text("ActSceneItem2") + "0");
    EXPECT_EQ(own->getRunestoneLabel()->getString(), "+0");
}

TEST_F(ActSceneRankingTest, AnEmptyRankingEmptiesTheListAndABrokenOneKeepsIt) {
    ActScene* map = showRanking(rankings(4));
    // The answer itself is well formed; only the ranking text inside it unescapes to "<Broken",
    // which cannot be parsed. The four rows of the first answer must then survive.
    fresh().addAnswer(gameUrl("getActScene"),
                      state("<actSceneRankings>&lt;Broken</actSceneRankings><courage>1</courage>"));
    reshow();
    EXPECT_EQ(map->getRankings().size(), 4u) << "not a document: kept";

    // An empty element is a valid answer with no rows, unlike the broken text above, so here the
    // old rows must go.
    fresh().addAnswer(gameUrl("getActScene"), state("<actSceneRankings/><courage>1</courage>"));
    reshow();
    EXPECT_TRUE(map->getRankings().empty());
    EXPECT_EQ(map->getOwnRow()->getNameLabel()->getString(), "Ayla");
}

// List rows wear the list's background; the own row keeps the layout's.
TEST_F(ActSceneRankingTest, TheDrawnOwnRowKeepsItsOwnBackground) {
    ActScene* map = showRanking(rankings(1));
    ActSceneItem* listed = map->getRankingView()->getRows()[0].get();
    EXPECT_TRUE(listed->getBack()->isFrameDisplayed(findFrame(ActSceneItem::kListBack)));
    Director* director = Director::getInstance();
    ASSERT_TRUE(director->snapshot(launched.writable() + "act-ranking.png"));
    // Frame drawing has to be on before the next frame runs, or getLastFrame would have no picture
    // of this scene to give.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // Going through world space lets one local point serve both for a row inside the scroll view
    // and for the own row outside it.
    auto pixelAt = [&](Node* node, float x, float y) {
        Point at = node->convertToWorldSpace(Point(x, y));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // Both samples use the same local point, so the different colours come from the backgrounds
    // and not from where the pixel was taken.
    const Color4B ownBack = pixelAt(map->getOwnRow(), 355, 4);
    const Color4B listBack = pixelAt(listed, 355, 4);
    EXPECT_EQ(ownBack, (Color4B{0xb0, 0x8a, 0x30, 255}));
    EXPECT_EQ(listBack, (Color4B{0x3a, 0x5a, 0x8a, 255}));
    // The Director is a singleton, so the switch is put back before the test ends.
    director->setDrawsFrames(false);
}

}  // namespace
