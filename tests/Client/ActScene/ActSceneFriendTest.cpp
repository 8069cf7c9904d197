// The backup picker: the candidates' rows, choosing a friend with a tap
// (not with a drag), closing with a tap outside, and the chosen backup on
// the map and the player's role.
#include <gtest/gtest.h>

#include "ActScreensTest.h"
#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ActScene/ActSceneFriend.h"
#include "Client/ActScene/ActSceneFriendSingle.h"
#include "Client/ActScene/ActSceneFriendView.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Model/GameRes.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Expected labels are looked up by key in the message table, so the checks hold whatever wording
// the table has.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A missing sprite and a hidden one both count as not showing the picture, so one check covers
// existence, visibility and frame.
bool showsFrame(Sprite* sprite, const std::string& picture) {
    return sprite && sprite->isVisible() && sprite->isFrameDisplayed(findFrame(picture));
}

// The cards go in as raw attribute text, so a caller passes pairs such as cardIndex1="2001", or an
// empty string for none. Level 21 and friendhood 6 are fixed here, and the row checks rely on
// them.
std::string candidate(const std::string& uid, int backups, int party, const std::string& cards) {
    return "<FriendBackupData uid=\"" + ActScreensTest::escaped(uid) + "\" friendhood=\"6\" backupNum=\"" +
           std::to_string(backups) + "\" party=\"" + std::to_string(party) + "\" lv=\"21\" name=\"Friend " +
           uid + "\" " + cards + "/>";
}

// openPicker must run before picker, which searches the map that openPicker stored.
class ActSceneFriendTest : public ActScreensTest {
protected:
    // The map with courage 0, the picker opened with these candidates.
    ActSceneFriend* openPicker(const std::vector<std::string>& candidates) {
        m_map = showMap(state("<remainHp>10</remainHp><courage>0</courage>"));
        // The list is an XML document of its own that travels as text inside the answer, so it is
        // built whole first and then escaped once more.
        std::string list = "<FriendBackupDatas>";
        for (const std::string& c : candidates) list += c;
        list += "</FriendBackupDatas>";
        // The answer is queued before the tap, because the tap sends the request that takes it;
        // the frames afterwards give the answer time to build the popup.
        server().addAnswer(gameUrl("getFriendBackup"), "<R><result>0</result><friendBackupDatas>" +
                                                           escaped(list) + "</friendBackupDatas></R>");
        tap(m_map->getButton("onSelectFriend"));
        frames(3);
        return picker();
    }
    // Looks through the map's direct children by type. Null means that no picker is open, which
    // the tests use to prove that it closed or never appeared.
    ActSceneFriend* picker() const {
        for (Node* child : m_map->getChildren()) {
            if (auto* found = dynamic_cast<ActSceneFriend*>(child)) return found;
        }
        return nullptr;
    }
    std::vector<float> rowYs(ActSceneFriend* popup) const {
        std::vector<float> ys;
        for (const auto& row : popup->getView()->getRows()) ys.push_back(row->getPositionY());
        return ys;
    }
    // The second number of each pair is the creature and decides the head picture: 2001 shows
    // langtou, 2003 huolingtou. Friendhood 9 differs from the 6 in the candidate's row, so a label
    // showing 9 must come from this answer.
    std::string chosenAnswer(const std::vector<std::pair<int, int>>& cards) {
        return "<R><result>0</result><friendUid>f2</friendUid><friendhood>9</friendhood><friendUdr>" +
               escaped(playerTable("Bren", 4, 17, cards)) + "</friendUdr></R>";
    }

    ActScene* m_map = nullptr;
};

TEST_F(ActSceneFriendTest, TwoCandidatesStandAtTheTopOfAShortList) {
    ActSceneFriend* popup = openPicker(
        {candidate("f1", 2, 3, "cardIndex1=\"2001\" cardIndex2=\"99999\""), candidate("f2", 0, 9, "")});
    ASSERT_TRUE(popup);
    EXPECT_EQ(bodiesOf("getFriendBackup"), std::vector<std::string>{"uid=u7"});
    EXPECT_EQ(popup->getPosition(), (Point{480, 320}));
    // Rows stand 160 apart with the top one 80 below the content's height: 560 - 80 = 480, then
    // 320. The height does not shrink to fit two rows, so the spare room is left below them.
    EXPECT_EQ(rowYs(popup), (std::vector<float>{480, 320}));
    EXPECT_FLOAT_EQ(popup->getView()->getContentSize().height, 560);
    // The lowest offset of the container brings its upper end into view, so the list opens at the
    // first row.
    EXPECT_FLOAT_EQ(popup->getScrollView()->getContentOffset().y,
                    popup->getScrollView()->minContainerOffset().y);

    ActSceneFriendSingle* first = popup->getView()->getRows()[0].get();
    EXPECT_EQ(first->getUid(), "f1");
    EXPECT_EQ(first->getNameLabel()->getString(), "Friend f1");
    EXPECT_EQ(first->getLevelLabel()->getString(), "21");
    EXPECT_EQ(first->getFriendhoodLabel()->getString(), text("ActScene10") + "6");
    EXPECT_TRUE(showsFrame(first->getPortrait(), "monster/renyutou.png"));
    EXPECT_TRUE(showsFrame(first->getHead(1), "monster/langtou.png"));
    EXPECT_FALSE(first->getHead(2)->isVisible()) << "a creature the table lacks";
    EXPECT_TRUE(first->getSelectButton()->isEnabled());
    EXPECT_FALSE(first->getDoneMark()->isVisible());

    // The second candidate was built with 0 backups, so its row is still listed but cannot be
    // chosen.
    ActSceneFriendSingle* used = popup->getView()->getRows()[1].get();
    EXPECT_FALSE(used->getSelectButton()->isEnabled()) << "no backups left";
    EXPECT_TRUE(used->getDoneMark()->isVisible());
    EXPECT_TRUE(used->getDoneLabel()->isVisible());
    EXPECT_EQ(used->getDoneLabel()->getString(), text("ActScene11"));
}

TEST_F(ActSceneFriendTest, FiveCandidatesMakeTheListScroll) {
    std::vector<std::string> five;
    for (int k = 1; k <= 5; ++k) five.push_back(candidate("f" + std::to_string(k), 1, 1, ""));
    ActSceneFriend* popup = openPicker(five);
    ASSERT_TRUE(popup);
    // The same spacing with five rows: 880 - 80 = 800 for the first, and 800 - 4 * 160 = 160 for
    // the last.
    EXPECT_EQ(rowYs(popup), (std::vector<float>{800, 640, 480, 320, 160}));
    EXPECT_FLOAT_EQ(popup->getView()->getContentSize().height, 880);
}

TEST_F(ActSceneFriendTest, ATapChoosesAFriendAndADragDoesNot) {
    // The uid holds & and = on purpose. Sent unencoded, it would split into a second uid
    // parameter; the request must carry a%26uid%3Dx instead.
    ActSceneFriend* popup = openPicker({candidate("a&uid=x", 1, 1, "")});
    ActSceneFriendSingle* row = popup->getView()->getRows()[0].get();
    Point button = middleOf(row->getSelectButton());
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    // The finger returns to the button before lifting, so its start and end points alone would
    // pass for a tap. Only the distance travelled in between tells the drag apart.
    touches->touchBegan(0, button);
    touches->touchMoved(0, Point(button.x, button.y - 81));
    touches->touchMoved(0, button);
    touches->touchEnded(0, button);
    frames(2);
    EXPECT_TRUE(bodiesOf("selectFriendBackup").empty()) << "a drag of 81 points";

    tap(row->getSelectButton());
    frames(1);
    EXPECT_EQ(bodiesOf("selectFriendBackup"), std::vector<std::string>{"uid=u7&friendUID=a%26uid%3Dx"});
    // This test queues no answer for the choice, so the map has the uid from the tap itself.
    EXPECT_EQ(m_map->getBackupUid(), "a&uid=x");
    EXPECT_EQ(picker(), popup) << "the picker stays open";
}

TEST_F(ActSceneFriendTest, ATapOutsideClosesThePickerAndReachesTheButtonBeneath) {
    ActSceneFriend* popup = openPicker({candidate("f1", 1, 1, "")});
    // The reference keeps the popup alive after the map drops it, so its parent can still be read.
    RefPtr<ActSceneFriend> kept(popup);
    tap(m_map->getButton("onGetCourage"));
    EXPECT_FALSE(picker());
    EXPECT_FALSE(kept->getParent());
    EXPECT_EQ(confirmations().size(), 1u) << "the courage button took the same tap";
}

TEST_F(ActSceneFriendTest, TheChosenFriendBacksTheRoleAndASecondChoiceHidesStaleHeads) {
    ActSceneFriend* popup = openPicker({candidate("f2", 1, 4, "")});
    // Answers in the order of the two choices.
    server().addAnswer(gameUrl("selectFriendBackup"), chosenAnswer({{11, 2001}, {12, 2003}}));
    server().addAnswer(gameUrl("selectFriendBackup"), chosenAnswer({{13, 2001}}));
    tap(popup->getView()->getRows()[0]->getSelectButton());
    frames(3);
    EXPECT_EQ(m_map->getBackupUid(), "f2");
    EXPECT_EQ(m_map->getFriendhoodLabel()->getString(), text("ActScene10") + "9");
    ASSERT_TRUE(hero().m_backupRole);
    EXPECT_EQ(hero().m_backupRole->m_name, "Bren");
    EXPECT_EQ(hero().m_friendhood, 9);
    EXPECT_EQ(hero().m_friendUid, "f2");
    EXPECT_EQ(m_map->getFriendNameLabel()->getString(), "Bren");
    EXPECT_EQ(m_map->getLevelLabel()->getString(), "17");
    EXPECT_TRUE(showsFrame(m_map->getFriendPortrait(), "monster/yaojingtou.png"));
    EXPECT_TRUE(showsFrame(m_map->getHead(1), "monster/langtou.png"));
    EXPECT_TRUE(showsFrame(m_map->getHead(2), "monster/huolingtou.png"));
    EXPECT_FALSE(m_map->getHead(3)->isVisible());

    // The second answer has a single creature, 2001. Head 1 stays, while head 2 still holds 2003
    // from the first answer and has to be hidden.
    tap(popup->getView()->getRows()[0]->getSelectButton());
    frames(3);
    EXPECT_TRUE(m_map->getHead(1)->isVisible());
    EXPECT_FALSE(m_map->getHead(2)->isVisible()) << "left from the earlier choice";
}

TEST_F(ActSceneFriendTest, ARefusedChoiceOrAnUnreadableListChangesNothing) {
    ActSceneFriend* popup = openPicker({candidate("f2", 1, 4, "")});
    // The refusal names another uid, zz, so the check below shows that nothing is taken from an
    // answer whose result is not 0.
    server().addAnswer(gameUrl("selectFriendBackup"), "<R><result>3</result><friendUid>zz</friendUid></R>");
    tap(popup->getView()->getRows()[0]->getSelectButton());
    frames(3);
    EXPECT_EQ(m_map->getBackupUid(), "f2") << "the tapped uid, kept";
    EXPECT_FALSE(hero().m_backupRole);

    // The open picker is removed first; otherwise picker() would find it and the final check could
    // not tell whether the broken list opened a new one.
    popup->removeFromParentAndCleanup(true);
    fresh().addAnswer(gameUrl("getFriendBackup"),
                      "<R><result>0</result><friendBackupDatas>&lt;Broken</friendBackupDatas></R>");
    tap(m_map->getButton("onSelectFriend"));
    frames(3);
    EXPECT_FALSE(picker());
}

TEST_F(ActSceneFriendTest, TheStateAnswerShowsTheBackupWithoutHidingHeads) {
    // No picker is involved here: the backup arrives with the map's own state, and the role and
    // the heads are filled from that.
    ActScene* map =
        showMap(state("<remainHp>10</remainHp><courage>1</courage><friendUid>f5</friendUid>"
                      "<friendhood>3</friendhood><friendUdr>" +
                      escaped(playerTable("Cato", 2, 9, {{21, 2003}})) + "</friendUdr>"));
    ASSERT_TRUE(map);
    ASSERT_TRUE(hero().m_backupRole);
    EXPECT_EQ(hero().m_friendUid, "f5");
    EXPECT_EQ(hero().m_friendhood, 3);
    EXPECT_TRUE(showsFrame(map->getHead(1), "monster/huolingtou.png"));
    EXPECT_TRUE(showsFrame(map->getFriendPortrait(), "monster/meimotou.png"));
}

}  // namespace
