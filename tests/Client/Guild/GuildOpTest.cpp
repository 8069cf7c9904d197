// The member options popup: who opens it, the kick's question and request,
// and what closes it.
#include <gtest/gtest.h>

#include "Client/Guild/GuildOp.h"
#include "GuildTest.h"

using namespace engine;

namespace {

// Puts the master on the members page, where a tap on a row makes the row the parent of a popup
// for that member. The popup asks before it sends the kick, and the answer leads to a new member
// list. Since the popup lives on the row, rebuilding the list removes both.
class GuildOpTest : public GuildTest {
protected:
    // The master on the members page.
    void openMembers() {
        openAsMaster();
        tapTab(1);
        // The member rows exist only after this frame has delivered the answer.
        frames(1);
    }
    // Gives null when no row has the uid. The pointer is good until the list is rebuilt, so tests
    // that go past that point hold a RefPtr.
    ChatSingle* rowOf(const std::string& uid) const {
        for (ChatSingle* row : memberRows()) {
            if (row->getMemberUid() == uid) return row;
        }
        return nullptr;
    }
    GuildOp* popupOn(ChatSingle* row) const {
        std::vector<GuildOp*> popups = childrenOf<GuildOp>(row);
        // Two popups on one row give null just as none does, so a popup opened twice fails the
        // test too.
        return popups.size() == 1 ? popups[0] : nullptr;
    }
};

TEST_F(GuildOpTest, OnlyTheMastersTapOnAMemberOpensThePopupBesideTheRow) {
    // The refused case comes first, since the successful one leaves its popup on the row.
    const struct {
        const char* master;
        bool opens;
    } cases[] = {{"20002", false}, {"10001", true}};
    openMembers();
    for (const auto& c : cases) {
        // Changing the record is enough, without a new list: the tap compares the player with the
        // master kept at that moment.
        logic()->setGuildMasterUid(c.master);
        ChatSingle* corin = rowOf("30003");
        ASSERT_TRUE(corin);
        touchOn(corin, 300, 50);
        GuildOp* popup = popupOn(corin);
        ASSERT_EQ(popup != nullptr, c.opens) << c.master;
        if (!popup) continue;
        EXPECT_EQ(popup->getPosition(), Point(500, 0));
        EXPECT_EQ(popup->getUid(), "30003");
        EXPECT_EQ(popup->getName(), "Corin");
    }
}

TEST_F(GuildOpTest, CancellingTheQuestionKeepsThePopupAndOkKicksTheMember) {
    openMembers();
    // Row and popup are held by reference because the test asks for their parents after the
    // rebuild has removed them.
    RefPtr<ChatSingle> corin(rowOf("30003"));
    touchOn(corin.get(), 300, 50);
    RefPtr<GuildOp> popup(popupOn(corin.get()));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getBmlOp1()->getString(), "Remove");

    tap(popup->getBtnOp1());
    EXPECT_EQ(lastQuestion(), "Remove Corin from the guild?");
    answerQuestion(false);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(popup->getParent(), corin.get()) << "Cancel keeps the popup";
    EXPECT_EQ(guildSent("kickOff"), 0);
    // The button is off while its question is open, so a second tap cannot raise a second
    // question.
    EXPECT_FALSE(popup->getBtnOp1()->isEnabled()) << "until the next frame sees the box gone";
    frames(1);
    EXPECT_TRUE(popup->getBtnOp1()->isEnabled());

    guildAnswer("kickOff", "kickOff.xml");
    guildAnswer("getGuildMember", "getGuildMember-after-kick.xml");
    // The page has already asked for its members, so the rebuild is measured as a difference from
    // this count.
    int lists = guildSent("getGuildMember");
    tap(popup->getBtnOp1());
    answerQuestion(true);
    EXPECT_EQ(guildBody("kickOff"), "master=10001&_kickID=30003");
    EXPECT_TRUE(overlayOpen());
    EXPECT_EQ(popup->getParent(), corin.get()) << "open until the list is rebuilt";
    // Two steps in two frames: this one delivers the kick's answer, which clears the rows and
    // sends the list request, and the next one delivers the new list.
    frames(1);
    EXPECT_FALSE(corin->getParent()) << "the rows went with the popup on them";
    EXPECT_EQ(guildSent("getGuildMember") - lists, 1);
    frames(1);
    std::vector<std::string> names;
    for (ChatSingle* row : memberRows()) names.push_back(row->getPlayerName());
    EXPECT_EQ(names, (std::vector<std::string>{"Aldric", "Dalla"}));
}

TEST_F(GuildOpTest, AKickAnswerWithoutAValueRebuildsNothing) {
    openMembers();
    ChatSingle* corin = rowOf("30003");
    touchOn(corin, 300, 50);
    GuildOp* popup = popupOn(corin);
    ASSERT_TRUE(popup);
    // The answer arrives but holds no result, so it must not be taken for success: no second list
    // request, and all three rows stay.
    guildAnswer("kickOff", "kickOff-empty.xml");
    int lists = guildSent("getGuildMember");
    tap(popup->getBtnOp1());
    answerQuestion(true);
    frames(1);
    EXPECT_EQ(guildSent("getGuildMember"), lists);
    EXPECT_EQ(memberRows().size(), 3u);
}

TEST_F(GuildOpTest, ATouchEndingOutsideThePopupClosesIt) {
    openMembers();
    ChatSingle* corin = rowOf("30003");
    touchOn(corin, 300, 50);
    RefPtr<GuildOp> popup(popupOn(corin));
    ASSERT_TRUE(popup);
    touchOn(popup.get(), 64, 20);
    EXPECT_EQ(popup->getParent(), corin) << "a touch inside keeps it";
    // The touch begins at x = 64 and ends at x = 264, beyond the popup. Where it ends decides, not
    // where it began.
    touchOn(popup.get(), 64, 20, 200, 0);
    EXPECT_FALSE(popup->getParent()) << "one that began inside and ended outside closes it";
}

}  // namespace
