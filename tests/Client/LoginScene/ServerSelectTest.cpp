/*
 * Opens the server list from the login screen and checks how its rows are laid out, what they show
 * and what a tap on one does. Most tests go through listOf, which scripts the server list, shows
 * the screen, waits a frame for the answer and then opens the popup. A tapped row changes the
 * selected server in the client logic, and the login screen then updates its line and lets go of
 * the popup. Tests that look at a popup or row after its screen may have dropped it keep a RefPtr
 * to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/CommonUI/ServerSelect.h"
#include "Client/CommonUI/ServerSelectSingle.h"
#include "Client/CommonUI/ServerSelectView.h"
#include "Client/LoginScene/LoginScene.h"
#include "LoginFixture.h"
#include "platform/controls/ScrollView.h"
#include "platform/nodes/Scene.h"

namespace {

using engine::Point;

class ServerSelectTest : public LoginFixture {
protected:
    ServerSelectTest() {
        answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
        answerEntry("getSid", canned("getSid.xml"));
        answerEntry("loginByUidEx", canned("loginByUidEx.xml"));
        launch();
    }

    // The login screen over these servers with its list open.
    ServerSelect* listOf(const std::vector<int>& servers) {
        answerEntry("getServerData", serverList(servers));
        m_screen = showLogin();
        frames(1);
        // Needs the frame before it, as the popup is built from the servers already received.
        m_screen->onSelectServer(nullptr);
        return m_screen->getServerSelect();
    }

    // Row positions by server id, as laid out.
    static std::vector<std::pair<int, Point>> placesOf(ServerSelect* popup) {
        std::vector<std::pair<int, Point>> places;
        for (const auto& [id, row] : popup->getList()->getRows()) places.emplace_back(id, row->getPosition());
        return places;
    }

    LoginScene* m_screen = nullptr;
};

TEST_F(ServerSelectTest, FiveServersLieTwoToALineFromTheNewest) {
    ServerSelect* popup = listOf({1, 2, 3, 4, 5});
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getTitle()->getString(), ui("ServerSelect5"));
    EXPECT_EQ(popup->getSelectedIdLabel()->getString(), "5" + ui("ServerSelect1"));
    EXPECT_EQ(popup->getSelectedNameLabel()->getString(), "S5");
    EXPECT_EQ(placesOf(popup), (std::vector<std::pair<int, Point>>{{1, Point(190, 250)},
                                                                   {2, Point(550, 325)},
                                                                   {3, Point(190, 325)},
                                                                   {4, Point(550, 400)},
                                                                   {5, Point(190, 400)}}));
    engine::ScrollView* view = popup->getScrollView();
    EXPECT_EQ(view->getContentSize().height, 450);
    // Content is measured from its lower left corner, so offset 0 would show the bottom. View
    // height minus content height lines up the two top edges.
    EXPECT_EQ(view->getContentOffset().y, view->getViewSize().height - 450) << "scrolled to the top";
    for (const auto& [id, row] : popup->getList()->getRows()) {
        EXPECT_EQ(row->getIdLabel()->getString(), std::to_string(id) + ui("ServerSelect1"));
        EXPECT_EQ(row->getNameLabel()->getString(), "S" + std::to_string(id));
        EXPECT_EQ(row->getStateLabel()->getString(), ui("ServerSelect3"));
    }
}

TEST_F(ServerSelectTest, TheListGrowsSeventyFivePointsAServerPastTwelve) {
    // Up to twelve servers the content is 450 high. Thirteen give 450 + 75 = 525 and fifteen 450 +
    // 3 * 75 = 675, counted by server and not by line. The top row lies 50 below the upper edge,
    // as in 525 - 50 = 475.
    const struct {
        int servers;
        float top, height;
    } rows[] = {{12, 400, 450}, {13, 475, 525}, {14, 550, 600}, {15, 625, 675}};
    listOf({});
    for (const auto& row : rows) {
        // A longer answer adds its new servers to the list.
        std::vector<int> ids;
        for (int id = 1; id <= row.servers; ++id) ids.push_back(id);
        // A fresh back end, so that no answer scripted for an earlier row is left over.
        web() = engine::ScriptedHttpBackend();
        answerEntry("getServerData", serverList(ids));
        logic().getServerData();
        frames(1);
        // Held by the test because this popup is never added to a parent that would own it.
        engine::RefPtr<ServerSelect> popup(ServerSelect::Load());
        ASSERT_TRUE(popup);
        const auto& rowsById = popup->getList()->getRows();
        ASSERT_EQ(rowsById.size(), static_cast<size_t>(row.servers));
        EXPECT_EQ(rowsById.rbegin()->second->getPosition(), Point(190, row.top)) << row.servers;
        EXPECT_EQ(popup->getScrollView()->getContentSize().height, row.height) << row.servers;
        EXPECT_EQ(popup->getList()->getContentSize().height, row.height) << row.servers;
    }
}

TEST_F(ServerSelectTest, AnIdListedTwiceHasOneRow) {
    ServerSelect* popup = listOf({2, 7, 2});
    EXPECT_EQ(popup->getList()->getRows().size(), 2u);
    // Filled in by the call as an output: it starts at 0 and comes back as the content height. The
    // child count below shows that the earlier rows were removed from the node and not just from
    // the map.
    int height = 0;
    popup->getList()->setServerSelectView(height);
    EXPECT_EQ(popup->getList()->getRows().size(), 2u) << "rebuilt, not added to";
    EXPECT_EQ(popup->getList()->getChildrenCount(), 2u);
    EXPECT_EQ(height, 450);
}

TEST_F(ServerSelectTest, ARowShowsTheStateItIsGiven) {
    // The text key's number is one above the state, so state 1 reads ServerSelect2. States 0 and 4
    // lie outside the range and come last on purpose of the order: the label still holds state 3's
    // text and must be emptied.
    const struct {
        int state;
        const char* key;
    } rows[] = {{1, "ServerSelect2"}, {2, "ServerSelect3"}, {3, "ServerSelect4"}, {0, nullptr}, {4, nullptr}};
    listOf({3});
    engine::RefPtr<ServerSelectSingle> row(ServerSelectSingle::Load());
    ASSERT_TRUE(row);
    for (const auto& r : rows) {
        row->setServerSelectSingle(12, "North", r.state);
        EXPECT_EQ(row->getStateLabel()->getString(), r.key ? ui(r.key) : "") << r.state;
        EXPECT_EQ(row->getServerId(), 12);
    }
}

TEST_F(ServerSelectTest, ATappedRowSelectsItsServerAndClosesTheList) {
    ServerSelect* popup = listOf({3, 8});
    // The tap closes the list, and without this reference the popup could be gone before its
    // parent is checked.
    engine::RefPtr<ServerSelect> held(popup);
    ASSERT_EQ(logic().getSelectedServerId(), 8);
    ServerSelectSingle* three = popup->getList()->getRows().at(3).get();
    takeEffects();
    tap(three);
    EXPECT_EQ(logic().getSelectedServerId(), 3);
    EXPECT_EQ(ClientLogic::s_myDomain, kGameHost);
    EXPECT_FALSE(held->getParent()) << "closed";
    EXPECT_FALSE(m_screen->getServerSelect());
    EXPECT_EQ(m_screen->getServerIdLabel()->getString(), "3" + ui("ServerSelect1"));
    EXPECT_EQ(m_screen->getServerNameLabel()->getString(), "S3");
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ServerSelectSingle::kTapSound}));
    m_screen->onSelectServer(nullptr);
    EXPECT_TRUE(m_screen->getServerSelect()) << "the button opens it again";
}

TEST_F(ServerSelectTest, ARowScrolledOutOfTheListTakesNoTap) {
    std::vector<int> ids;
    for (int id = 1; id <= 14; ++id) ids.push_back(id);
    ServerSelect* popup = listOf(ids);
    // The top of the list is shown: the lowest line lies below the view.
    ServerSelectSingle* lowest = popup->getList()->getRows().at(1).get();
    Point onScreen = lowest->convertToWorldSpaceAR(Point());
    engine::ScrollView* view = popup->getScrollView();
    // Makes sure of the premise: the row's centre is below the view's bottom edge, so a tap there
    // hits a spot where the row is clipped away.
    ASSERT_LT(onScreen.y, view->convertToWorldSpace(Point()).y) << "out of the view";
    tapAt(onScreen.x, onScreen.y);
    EXPECT_EQ(logic().getSelectedServerId(), 14);
    EXPECT_TRUE(m_screen->getServerSelect());

    ServerSelectSingle* top = popup->getList()->getRows().at(14).get();
    tap(top);
    // Server 14 was selected already, so the closed list is what proves that this tap was taken.
    EXPECT_EQ(logic().getSelectedServerId(), 14);
    EXPECT_FALSE(m_screen->getServerSelect()) << "a row in view does";
}

TEST_F(ServerSelectTest, ARowWithoutAServerOrAwayFromTheLoginScreenDoesNothing) {
    ServerSelect* popup = listOf({3, 8});
    engine::RefPtr<ServerSelectSingle> loose(ServerSelectSingle::Load());
    // A row that was loaded but never given a server has id 0, which must not replace the
    // selection.
    loose->onServerSelected();
    EXPECT_EQ(logic().getSelectedServerId(), 8) << "id 0";

    ServerSelectSingle* three = popup->getList()->getRows().at(3).get();
    // Keeps the row alive when the login screen that owns it is replaced. The frame after the
    // replacement carries out the scene change.
    engine::RefPtr<ServerSelectSingle> held(three);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(1);
    held->onServerSelected();
    EXPECT_EQ(logic().getSelectedServerId(), 8) << "no login screen";
}

}  // namespace
