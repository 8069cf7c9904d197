// The gem replace popup: what it shows for a drop, the change it sends,
// and how the server's answer changes sockets, bag and screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentGemReplace.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "GemTabTest.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

const Point kOutside(480, 100);

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// One visible row of the popup as the player sees it; gain records whether the amount is drawn in
// the gain colour.
struct Line {
    std::string name;
    std::string amount;
    bool gain;
};

// Rows count from 1, and those with a hidden amount are skipped, so the result holds the shown
// rows from top to bottom. A visible amount beside a hidden name fails the running test without
// stopping it.
std::vector<Line> linesOf(EquipmentGemReplace* popup) {
    std::vector<Line> lines;
    for (int line = 1; line <= EquipmentGemReplace::kLines; ++line) {
        if (!popup->getAmount(line)->isVisible()) continue;
        EXPECT_TRUE(popup->getName(line)->isVisible()) << line;
        lines.push_back({popup->getName(line)->getString(), popup->getAmount(line)->getString(),
                         popup->getAmount(line)->getColor() == EquipmentGemReplace::kGainColour});
    }
    return lines;
}

}  // namespace

class GemReplaceTest : public GemTabTest {
protected:
    // Part 1 starts with 8 of effect 1, Might, in socket 2. Totals in the popup build on that
    // amount.
    GemReplaceTest() {
        bagGem(1002, "b1", {{1, 5}});
        bagGem(1001, "", {{2, 3}}, 4);
        socketGem(1, 2, 1003, "s2", {{1, 8}});
    }
    std::string url() const { return gameUrl("replaceGem", "equipment.asmx"); }
    std::vector<std::string> sent() const { return bodiesOf("replaceGem", "equipment.asmx"); }
    // Drags whatever gem lies on the first tile, so a test that wants another gem has to empty the
    // bag first. The result is null when the drop opened no popup.
    EquipmentGemReplace* dropBagGem(EquipmentScene* screen, int socket) {
        drag(screen->getGemTile(1), screen->getSocket(socket));
        return screen->getReplacePopup();
    }
};

// An amount reads total/next threshold(change), where the total covers the whole part. With 8 in
// socket 2, a gem of 5 into socket 1 gives 13/30(+5), and taking the 8 out gives 0/10(-8). A gem
// of 2 in its place changes the total by 2 - 8 = -6. Past the last threshold the second number is
// 0, as in 68/0(+60), and a change of +0 is still listed and coloured as a gain.
TEST_F(GemReplaceTest, ThePopupShowsBothGemsAndTheChangedTotals) {
    const struct {
        const char* name;
        std::map<int, int> incoming;  // empty: the socket's gem dragged out
        int socket;
        const char* title;
        std::vector<Line> lines;
    } cases[] = {
        {"into an empty socket", {{1, 5}}, 1, "EquipmentGemReplace1", {{"Might", "13/30(+5)", true}}},
        {"out of its socket", {}, 0, "EquipmentGemReplace3", {{"Might", "0/10(-8)", false}}},
        {"in place of one of equal amounts",
         {{1, 8}, {2, 3}},
         2,
         "EquipmentGemReplace2",
         {{"Might", "8/10(+0)", true}, {"Vitality", "3/10(+3)", true}}},
        {"in place of a stronger one", {{1, 2}}, 2, "EquipmentGemReplace2", {{"Might", "2/10(-6)", false}}},
        {"past the last threshold", {{1, 60}}, 1, "EquipmentGemReplace1", {{"Might", "68/0(+60)", true}}},
        {"with five changed effects",
         {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
         2,
         "EquipmentGemReplace2",
         {{"Vitality", "1/10(+1)", true},
          {"Sorcery", "1/10(+1)", true},
          {"Precision", "1/10(+1)", true},
          {"Evasion", "1/10(+1)", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the bag emptied, the incoming gem is the one on tile 1, which dropBagGem() drags.
        // No popup is confirmed here, so socket 2 keeps its 8 from case to case.
        setBag({});
        if (!c.incoming.empty()) bagGem(1004, "in", c.incoming);
        EquipmentScene* screen = showGemTab();
        if (c.incoming.empty()) {
            drag(middleOf(screen->getSocket(2)), kOutside);
        } else {
            dropBagGem(screen, c.socket);
        }
        EquipmentGemReplace* popup = screen->getReplacePopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->getTitle()->getString(), text(c.title));
        // A gem leaves the part when it is dragged out or when the drop hits the filled socket 2.
        // getIcon(false) shows the leaving gem and getIcon(true) the arriving one.
        const bool outgoing = c.incoming.empty() || c.socket == 2;
        EXPECT_EQ(popup->getIcon(false)->isVisible(), outgoing);
        EXPECT_EQ(popup->getIcon(true)->isVisible(), !c.incoming.empty());
        if (!outgoing) EXPECT_FALSE(popup->getGlow(false)->isVisible()) << "the plain frame, no glow";
        std::vector<Line> lines = linesOf(popup);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].name, c.lines[i].name) << i;
            EXPECT_EQ(lines[i].amount, c.lines[i].amount) << i;
            EXPECT_EQ(lines[i].gain, c.lines[i].gain) << i;
        }
    }
}

// The request is the same in the three cases: gem b1 for socket 1 of part 1. The answers name that
// socket, socket 3 of part 0, or socket 2 of part 1 without a gem, and the change must follow the
// answer.
TEST_F(GemReplaceTest, TheServersPartSlotAndGemDriveTheChange) {
    const struct {
        const char* answerFile;
        int part;
        int slot;
        const char* guid;  // in that socket afterwards; "" empty
    } cases[] = {{"replaceGem.xml", 1, 1, "b1"},
                 {"replaceGem-other-socket.xml", 0, 3, "b1"},
                 {"replaceGem-take-out.xml", 1, 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerFile);
        // The answer of the case before has replaced the bag and may have filled socket 1 of part
        // 1 or socket 3 of part 0. Bag and sockets are therefore set up again before the screen is
        // built.
        setBag({});
        bagGem(1002, "b1", {{1, 5}});
        bagGem(1001, "", {{2, 3}}, 4);
        piece(0).extractGem(3);
        piece(1).extractGem(1);
        socketGem(1, 2, 1003, "s2", {{1, 8}});
        fresh().addAnswer(url(), answer(c.answerFile));
        EquipmentScene* screen = showGemTab();
        EquipmentGemReplace* popup = dropBagGem(screen, 1);
        ASSERT_TRUE(popup);
        // Confirming ends in the popup's removal, and the extra reference lets its parent be read
        // after that.
        popup->retain();
        takeEffects();
        tap(popup->getConfirmButton());
        EXPECT_EQ(sent(), std::vector<std::string>{"uid=u7&part=1&slot=1&gemid=1002&gemGUID=b1"});
        frames(2);
        EXPECT_FALSE(popup->getParent()) << "closed";
        popup->release();
        EXPECT_FALSE(screen->getReplacePopup());
        std::shared_ptr<Item> socketed = piece(c.part).getGem(c.slot);
        EXPECT_EQ(socketed ? socketed->m_GUID : "", c.guid);
        if (c.part == 0) EXPECT_FALSE(piece(1).getGem(1)) << "not where the request named";
        EXPECT_FALSE(hero().m_items->findItemByGUID("b1")) << "the bag is the answer's";
        EXPECT_EQ(screen->getShownTab(), EquipmentScene::kGemTab);
        // The screen goes on showing part 1. When the answer changed part 0, socket 1 of the shown
        // part is looked at instead and must still be empty.
        EXPECT_EQ(screen->getSlotGemGUID(c.part == 1 ? c.slot : 1), c.part == 1 ? c.guid : "")
            << "the sockets refreshed";
    }
}

// The drop aims b1 at the filled socket 2, so the request names a gem. The answer has none, and
// the socket ends up empty instead of holding b1.
TEST_F(GemReplaceTest, AnEmptiedAnswerOnlyEmptiesTheSocketThoughTheRequestNamedAGem) {
    fresh().addAnswer(url(), answer("replaceGem-take-out.xml"));
    EquipmentScene* screen = showGemTab();
    EquipmentGemReplace* popup = dropBagGem(screen, 2);
    ASSERT_TRUE(popup);
    tap(popup->getConfirmButton());
    frames(2);
    EXPECT_FALSE(piece(1).getGem(2));
    EXPECT_FALSE(screen->getReplacePopup());
}

// A refusal by the server keeps the popup open without a message, while a failed transfer and an
// unreadable body both bring up TransferringError1. In the three cases the gem stays in the bag
// and the socket stays empty.
TEST_F(GemReplaceTest, RefusalsFailuresAndGarbleKeepThePopupOpen) {
    const struct {
        const char* name;
        const char* answerFile;  // null: a transport failure
        bool failureBox;
    } cases[] = {{"result 3", "replaceGem-refused.xml", false},
                 {"a transport failure", nullptr, true},
                 {"a body that is not XML", "replaceGem-garbled.xml", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpBackend& server = fresh();
        if (c.answerFile) {
            server.addAnswer(url(), answer(c.answerFile));
        } else {
            server.addFailure(url(), "connection refused");
        }
        EquipmentScene* screen = showGemTab();
        EquipmentGemReplace* popup = dropBagGem(screen, 1);
        ASSERT_TRUE(popup);
        tap(popup->getConfirmButton());
        frames(2);
        EXPECT_EQ(screen->getReplacePopup(), popup);
        EXPECT_EQ(popup->getParent(), screen);
        EXPECT_FALSE(piece(1).getGem(1));
        EXPECT_TRUE(hero().m_items->findItemByGUID("b1")) << "the bag as it was";
        EXPECT_EQ(boxTexts().size(), c.failureBox ? 1u : 0u);
        if (c.failureBox) EXPECT_EQ(boxTexts().back(), text("TransferringError1"));
        EXPECT_FALSE(overlayOpen());
        // The next round counts the open boxes from zero.
        for (MessageBox2* box : boxes()) box->removeFromParent();
    }
}

// The answer names part 7, for which there is no equipment. The mismatch shows up in the log,
// while the bag from the same answer is taken over, so b1 is gone although no socket received it.
TEST_F(GemReplaceTest, AnAnswerForAPartTheHeroLacksChangesNoSocketButTheBag) {
    fresh().addAnswer(url(), answer("replaceGem-unknown-part.xml"));
    EquipmentScene* screen = showGemTab();
    tap(dropBagGem(screen, 1)->getConfirmButton());
    frames(2);
    for (int part = 0; part < 3; ++part) EXPECT_FALSE(piece(part).getGem(1)) << part;
    EXPECT_FALSE(hero().m_items->findItemByGUID("b1")) << "the bag still applies";
    EXPECT_TRUE(std::any_of(lines().begin(), lines().end(), [](const std::string& line) {
        return line.find("no socket 1 of part 7") != std::string::npos;
    }));
}

// Sent as it is, the GUID a&uid=x would end its own field and add a second uid to the body.
// Encoded, & becomes %26 and = becomes %3D.
TEST_F(GemReplaceTest, AGuidGoesBackFormEncoded) {
    setBag({});
    bagGem(1002, "a&uid=x", {{1, 5}});
    EquipmentScene* screen = showGemTab();
    tap(dropBagGem(screen, 1)->getConfirmButton());
    EXPECT_EQ(sent(), std::vector<std::string>{"uid=u7&part=1&slot=1&gemid=1002&gemGUID=a%26uid%3Dx"});
}

TEST_F(GemReplaceTest, TheCloseButtonClosesWithItsSoundAndSendsNothing) {
    EquipmentScene* screen = showGemTab();
    EquipmentGemReplace* popup = dropBagGem(screen, 1);
    ASSERT_TRUE(popup);
    // Takes away the sounds of the drag, so that the comparison below sees the close button's
    // sound alone.
    takeEffects();
    tap(popup->getCloseButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{EquipmentGemReplace::kButtonSound});
    EXPECT_FALSE(screen->getReplacePopup());
    EXPECT_TRUE(sent().empty());
}

// Opening the popup moves the step from 87 to 88, and the successful answer moves it on to 89. The
// step is static, so the test leaves it at 100.
TEST_F(GemReplaceTest, TheTutorialGoesFrom87To89OverOpeningAndTheAnswer) {
    Tutorial::setTutorialStep(87, true);
    fresh().addAnswer(url(), answer("replaceGem.xml"));
    EquipmentScene* screen = showGemTab();
    EquipmentGemReplace* popup = dropBagGem(screen, 1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(Tutorial::getTutorialStep(), 88);
    tap(popup->getConfirmButton());
    frames(2);
    EXPECT_EQ(Tutorial::getTutorialStep(), 89);
    Tutorial::setTutorialStep(100, true);
}
