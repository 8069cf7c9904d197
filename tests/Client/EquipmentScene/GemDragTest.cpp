// Dragging gems between the bag's page and the sockets: what each drop
// opens, by finger from the laid-out tiles.
#include <gtest/gtest.h>

#include "Client/EquipmentScene/EquipmentGemReplace.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "GemTabTest.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Nothing is laid out here on the gem tabs.
const Point kOutside(480, 100);

}  // namespace

class GemDragTest : public GemTabTest {
protected:
    // Tile 1 of the bag holds the gem with GUID b1, tile 2 the stackable gem, which has no GUID.
    // On part 1 socket 2 is filled, sockets 1 and 3 are empty and socket 4 is locked.
    GemDragTest() {
        bagGem(1002, "b1", {{1, 5}});
        bagGem(1001, "", {{2, 3}}, 4);
        socketGem(1, 2, 1003, "s2", {{1, 8}});
    }
};

// A gem from the bag needs an open socket, empty or filled, and the popup names that socket. A gem
// dragged from a socket opens the popup wherever it lands, as a removal: gem id 0 and the socket
// it came from. Dropped from socket 2 onto socket 1, it therefore reports slot 2.
TEST_F(GemDragTest, EachDropOpensWhatItsSocketCalls) {
    enum From { BagGem, StackableGem, SocketedGem };
    const struct {
        const char* name;
        int tab;
        From from;
        int toSocket;  // 0: kOutside
        bool cancel;
        bool opens;
        int gemId;
        const char* guid;
        int slot;
    } cases[] = {
        {"a bag gem onto an empty socket", 4, BagGem, 1, false, true, 1002, "b1", 1},
        {"a bag gem onto a filled socket", 4, BagGem, 2, false, true, 1002, "b1", 2},
        {"a bag gem onto a locked socket", 4, BagGem, 4, false, false, 0, "", 0},
        {"a bag gem outside every socket", 4, BagGem, 0, false, false, 0, "", 0},
        {"a socketed gem onto another socket", 4, SocketedGem, 1, false, true, 0, "", 2},
        {"a socketed gem off its socket", 4, SocketedGem, 0, false, true, 0, "", 2},
        {"a stackable gem onto an empty socket", 4, StackableGem, 1, false, true, 1001, "", 1},
        {"a stackable gem outside", 4, StackableGem, 0, false, false, 0, "", 0},
        {"a cancelled drag", 4, BagGem, 1, true, false, 0, "", 0},
        {"a hidden tile on the equipment tab", 3, BagGem, 1, false, false, 0, "", 0},
        {"hidden sockets on the crafting tab", 5, BagGem, 1, false, false, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EquipmentScene* screen = showGemTab();
        ASSERT_TRUE(screen);
        // Both points are measured while the gem tab is laid out, before the tap on another tab.
        // The same finger path then runs over tiles and sockets that are hidden there.
        const Point start = c.from == SocketedGem    ? middleOf(screen->getSocket(2))
                            : c.from == StackableGem ? middleOf(screen->getGemTile(2))
                                                     : middleOf(screen->getGemTile(1));
        const Point end = c.toSocket ? middleOf(screen->getSocket(c.toSocket)) : kOutside;
        if (c.tab != EquipmentScene::kGemTab) tap(screen->getMenuItem(c.tab));
        takeEffects();
        drag(start, end, c.cancel);
        EXPECT_FALSE(screen->getDragPicture()) << "the picture goes whatever the drop";
        EquipmentGemReplace* popup = screen->getReplacePopup();
        ASSERT_EQ(popup != nullptr, c.opens);
        if (!popup) continue;
        EXPECT_EQ(popup->getParent(), screen);
        EXPECT_EQ(popup->getPosition(), EquipmentScene::kPopupCentre);
        EXPECT_EQ(popup->getGemId(), c.gemId);
        EXPECT_EQ(popup->getPart(), 1);
        EXPECT_EQ(popup->getSlot(), c.slot);
    }
}

TEST_F(GemDragTest, OnlyAMoveOfMoreThanFifteenPointsPicksUpTheGem) {
    EquipmentScene* screen = showGemTab();
    const Point start = middleOf(screen->getGemTile(1));
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(1, start);
    // The straight distance from the start counts: 9 across and 12 down make sqrt(81 + 144) = 15,
    // which is not yet more than 15, though the two add up to 21. The next move ends 16 points
    // left of the start and picks the gem up.
    touches->touchMoved(1, Point(start.x + 9, start.y + 12));
    EXPECT_FALSE(screen->getDragPicture()) << "15 points";
    EXPECT_TRUE(takeEffects().empty());
    touches->touchMoved(1, Point(start.x - 16, start.y));
    EquipmentGemSingle* picture = screen->getDragPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{EquipmentScene::kDragSound});
    EXPECT_EQ(picture->getParent(), screen);
    EXPECT_EQ(picture->getGemId(), 1002);
    EXPECT_EQ(picture->getGemGUID(), "b1");
    EXPECT_EQ(picture->getCount(), 1);
    touches->touchMoved(1, Point(300, 300));
    EXPECT_EQ(picture->getPosition(), Point(300, 300)) << "the picture follows the finger";
    touches->touchEnded(1, Point(300, 300));
    EXPECT_FALSE(screen->getDragPicture());
    EXPECT_FALSE(screen->getReplacePopup());
}

TEST_F(GemDragTest, ASecondDropReplacesTheOpenReplacePopup) {
    EquipmentScene* screen = showGemTab();
    drag(screen->getGemTile(1), screen->getSocket(1));
    EquipmentGemReplace* first = screen->getReplacePopup();
    ASSERT_TRUE(first);
    // The scene drops its popup when the second one opens. The extra reference keeps the object
    // alive so that its parent can still be read; release() below gives it back.
    first->retain();
    // An open popup keeps drags from starting, so it is hidden to let the second drag through
    // while it is still attached.
    screen->getReplacePopup()->setVisible(false);
    drag(screen->getGemTile(2), screen->getSocket(3));
    EXPECT_FALSE(first->getParent()) << "the first one is removed";
    first->release();
    ASSERT_TRUE(screen->getReplacePopup());
    EXPECT_EQ(screen->getReplacePopup()->getSlot(), 3);
}

// Dragging the gem of socket 2 outside opens the replace popup when nothing is in the way, so the
// same path tests the block by the tips. The missing popup is the telling check, since the picture
// is gone after a finished drag in any case.
TEST_F(GemDragTest, NoDragStartsWhileAPopupIsUp) {
    EquipmentScene* screen = showGemTab();
    tap(screen->getGemTile(1));
    ASSERT_TRUE(screen->getGemTips());
    drag(middleOf(screen->getSocket(2)), kOutside);
    EXPECT_FALSE(screen->getDragPicture());
    EXPECT_FALSE(screen->getReplacePopup());
}
