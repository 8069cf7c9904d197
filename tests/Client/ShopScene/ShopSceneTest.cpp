// The shop screen: pages of the shown tab, the page buttons and swipes,
// the tabs with their third currency and refresh, the limit check before
// the purchase popup, closing, the back key and failed answers.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/Events/Events.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "ShopTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/KeypadDispatcher.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// The shop is tested as a view on a list that the server sends whole: the client picks the rows of
// the shown tab, cuts them into pages of six tiles, and asks for the list again on a page turn, a
// tab change or a refresh. The shown tab and page are static, so they outlive a shop, and tests
// set them before opening one. An answer is applied one frame after its request; a refresh needs
// two frames, because its answer leads to a new list request. The helper questions finds
// confirmation boxes for the refresh tests.
class ShopSceneTest : public ShopTest {
protected:
    std::vector<MessageBox3*> questions() const {
        std::vector<MessageBox3*> found;
        // Confirmation boxes are children of the running scene and not of the shop, so the search
        // starts there. The scene owns them; a pointer from this list should not be used once its
        // box has been closed.
        for (Node* child : runningScene()->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) found.push_back(box);
        }
        return found;
    }
};

TEST_F(ShopSceneTest, APageShowsTheRowsOfItsWindowAndItsArrows) {
    std::vector<Row> zeroPriced = rows(3);
    zeroPriced[1].diamond = 0;
    std::vector<Row> mixed = rows(2);
    std::vector<Row> otherTab = rows(2, 10, 2);
    // Products 10 and 11 of tab 2 go between 1 and 2, so the rows of the shown tab are not
    // adjacent in the answer.
    mixed.insert(mixed.begin() + 1, otherTab.begin(), otherTab.end());
    // Regular rows and random offers form one sequence: with four of each, page 1 takes 1 to 4, 21
    // and 22, and page 2 starts at the seventh, 23. A row without a price still takes its place
    // and counts, giving 3 rows with a gap, while rows of another tab take no place and do not
    // count, giving 2.
    const struct {
        const char* name;
        std::vector<Row> regular, random;
        int page;
        std::vector<int> shown;
        bool left, right;
        int rowCount;
    } cases[] = {
        {"an empty tab", {}, {}, 1, {0, 0, 0, 0, 0, 0}, false, false, 0},
        {"seven rows, page 1", rows(7), {}, 1, {1, 2, 3, 4, 5, 6}, false, true, 7},
        {"seven rows, page 2", rows(7), {}, 2, {7, 0, 0, 0, 0, 0}, true, false, 7},
        {"four and four, page 1", rows(4), rows(4, 21), 1, {1, 2, 3, 4, 21, 22}, false, true, 8},
        {"four and four, page 2", rows(4), rows(4, 21), 2, {23, 24, 0, 0, 0, 0}, true, false, 8},
        {"a row without prices keeps its place", zeroPriced, {}, 1, {1, 0, 3, 0, 0, 0}, false, false, 3},
        {"rows of another tab are passed over", mixed, {}, 1, {1, 2, 0, 0, 0, 0}, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the shop opens, so that the first list is already cut for this page.
        ShopScene::setPage(c.page);
        openShop(c.regular, c.random);
        EXPECT_EQ(shownProducts(), c.shown);
        EXPECT_EQ(m_shop->getLeftButton()->isVisible(), c.left);
        EXPECT_EQ(m_shop->getRightButton()->isVisible(), c.right);
        EXPECT_EQ(m_shop->getRowCount(), c.rowCount);
        EXPECT_FALSE(overlayOpen());
    }
}

TEST_F(ShopSceneTest, AStaleTileOfACountedRowIsHidden) {
    openShop(rows(2));
    std::vector<Row> next = rows(2, 5);
    // A row without a name fills no tile but keeps its place, so product 6 stays on tile 2. Tile 1
    // still holds product 1 from the first list and has to be hidden, or the player could buy a
    // product that is no longer offered.
    next[0].name = "";
    setAnswerText("getShopItemList", listAnswer(next));
    m_shop->setShopItemDisplay();
    frames(1);
    EXPECT_EQ(shownProducts(), (std::vector<int>{0, 6, 0, 0, 0, 0})) << "not product 1 for sale again";
}

TEST_F(ShopSceneTest, ThePageButtonsAskOnlyWithinThePages) {
    openShop(rows(7));
    int asked = sentItem("getShopItemList");
    tap(m_shop->getRightButton());
    frames(1);
    EXPECT_EQ(ShopScene::getPage(), 2);
    EXPECT_EQ(sentItem("getShopItemList"), asked + 1);
    EXPECT_EQ(shownProducts(), (std::vector<int>{7, 0, 0, 0, 0, 0}));
    // The request names neither tab nor page; both are applied on the client to the full list.
    EXPECT_EQ(lastItemBody("getShopItemList"), "uid=10001");

    // The right arrow is hidden on the last page; its handler still says no.
    m_shop->onRight(nullptr);
    tap(m_shop->getLeftButton());
    frames(1);
    EXPECT_EQ(ShopScene::getPage(), 1);
    // On page 1 the left arrow is hidden too, so the handler is called directly. The two real
    // turns account for both extra requests.
    m_shop->onLeft(nullptr);
    frames(1);
    EXPECT_EQ(sentItem("getShopItemList"), asked + 2) << "right on the last page, left on page 1: nothing";
}

TEST_F(ShopSceneTest, ALongSwipeTurnsOnePage) {
    // Twenty rows make four pages, so a swipe that turned more than one page would show as page 3
    // or 4.
    openShop(rows(20));
    int asked = sentItem("getShopItemList");
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(1, Point(800, 330));
    // Ten moves of 20 points cover 200 points in one touch. A single move of that length is enough
    // to turn a page, as the rightward case below shows, so the touch must stop counting after its
    // first turn.
    for (int move = 1; move <= 10; ++move) touches->touchMoved(1, Point(800 - 20.0f * move, 330));
    touches->touchEnded(1, Point(600, 330));
    frames(1);
    EXPECT_EQ(ShopScene::getPage(), 2);
    EXPECT_EQ(sentItem("getShopItemList"), asked + 1);

    // All three start on page 2. Moving 3 points left is too short, and 10 left with 15 up is more
    // vertical than horizontal, so neither turns the page; 20 points right goes back to page 1.
    const struct {
        const char* name;
        Point to;
        int page;
    } moves[] = {
        {"short", Point(597, 332), 2},
        {"steep", Point(590, 345), 2},
        {"rightwards", Point(620, 330), 1},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        touches->touchBegan(2, Point(600, 330));
        touches->touchMoved(2, m.to);
        touches->touchEnded(2, m.to);
        frames(1);
        EXPECT_EQ(ShopScene::getPage(), m.page);
    }
}

TEST_F(ShopSceneTest, TabsShowTheirCurrencyAndTheRefreshOnTheRandomOffers) {
    m_role->m_coupon = 7;
    m_role->m_runestone = 8;
    m_role->m_crystal = 9;
    // The third currency has one label and one icon for all tabs: coupons on tabs 1 and 2,
    // runestones on 4, crystals on 5. The last case returns from 5 to 1, which shows that the
    // colour, the icon and the refresh button are set back.
    const struct {
        int tab;
        const char* amount;
        Color3B colour;
        const char* icon;
        bool refresh;
    } cases[] = {
        {2, "7", {255, 58, 222}, "jm_jingbil.png", false},
        {4, "8", {0, 255, 0}, "jm_jingbif.png", true},
        {5, "9", {255, 0, 0}, "ui/commonui/hechengshi_hb.png", true},
        {1, "7", {255, 58, 222}, "jm_jingbil.png", false},
    };
    openShop(rows(8, 1, 2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // The rows must belong to the tab about to be tapped, as rows of another tab are passed
        // over and would leave the tiles empty.
        setAnswerText("getShopItemList", listAnswer(rows(8, 1, c.tab)));
        // Page 2 is set so that the return to page 1 on a tab change can be seen.
        ShopScene::setPage(2);
        takeEffects();
        tap(m_shop->getTabItem(c.tab));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{ShopScene::kTabSound});
        frames(1);
        EXPECT_EQ(ShopScene::getDisplayType(), c.tab);
        EXPECT_EQ(ShopScene::getPage(), 1);
        EXPECT_EQ(shownProducts(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(m_shop->getCouponLabel()->getString(), c.amount);
        EXPECT_EQ(m_shop->getCouponLabel()->getColor(), c.colour);
        EXPECT_TRUE(m_shop->getCouponIcon()->isFrameDisplayed(findFrame(c.icon)));
        EXPECT_EQ(m_shop->getRefreshButton()->isVisible(), c.refresh);
        EXPECT_EQ(m_shop->getRefreshButton()->isEnabled(), c.refresh);
        EXPECT_EQ(m_shop->getRefreshTitle()->isVisible(), c.refresh);
        for (int tab = 1; tab <= ShopScene::kTabs; ++tab) {
            EXPECT_EQ(m_shop->getTabItem(tab)->isSelected(), tab == c.tab);
            EXPECT_EQ(m_shop->getTabCaption(tab)->getOpacity(), tab == c.tab ? 255 : 120);
        }
    }
}

TEST_F(ShopSceneTest, TheRefreshAsksWithTheScrollsOrTheDiamondsItCosts) {
    // The refresh button is visible only on the tabs with random offers, 4 and 5, so the tab is
    // chosen before the shop opens.
    ShopScene::setDisplayType(4);
    const struct {
        const char* name;
        int scrolls;
        const char* text;
    } cases[] = {
        {"two scrolls", 2, "Refresh the offers with a refresh scroll? You have 2."},
        {"none", 0, "Refresh the offers for 10 diamonds?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = std::make_shared<ItemManager>();
        if (c.scrolls) items->addItem(ShopScene::kRefreshItem, c.scrolls);
        // Each case gets a new bag, so the two scrolls of the first cannot carry over into the
        // case that has none.
        m_role->m_items = items;
        openShop(rows(1, 1, 4));
        tap(m_shop->getRefreshButton());
        ASSERT_EQ(questions().size(), 1u);
        EXPECT_EQ(questions()[0]->getMessageLabel()->getString(), c.text);
        tap(questions()[0]->getCancelButton());
        frames(1);
        EXPECT_EQ(sentItem("refreshRandomItem"), 0) << "Cancel only closes";
    }
}

TEST_F(ShopSceneTest, ARefreshAnswerReplacesDiamondsAndBagAndListsAgain) {
    ShopScene::setDisplayType(5);
    recordLocal({EV_UpdateDiamend::s_eventId});
    openShop(rows(8, 1, 5));
    // Moves to page 2 first, so that the refresh can be seen to go back to page 1.
    tap(m_shop->getRightButton());
    frames(1);
    ASSERT_EQ(ShopScene::getPage(), 2);
    std::string bag = R"(<Items><Item itemIndex="91" num="4"/></Items>)";
    std::string refreshed = listAnswer(rows(2, 31, 5));
    // The balance and the bag are inserted just before the closing tag, which makes them children
    // of the root beside the result. The bag travels as a nested list.
    refreshed.insert(refreshed.find("</ShopItemList>"), "<diamend>77</diamend>" + nested("item", bag));
    setAnswerText("refreshRandomItem", refreshed);
    // The two answers carry different products, 31 and 32 against 41 to 43, so the tiles tell
    // which one was shown last: the new list, not the offers inside the refresh answer.
    setAnswerText("getShopItemList", listAnswer(rows(3, 41, 5)));
    tap(m_shop->getRefreshButton());
    tap(questions()[0]->getOkButton());
    EXPECT_EQ(lastItemBody("refreshRandomItem"), "uid=10001");
    EXPECT_TRUE(overlayOpen());
    // This frame applies the refresh answer and sends the list request; the second frame below
    // brings the list, after which the overlay is gone.
    frames(1);
    EXPECT_EQ(m_role->m_diamond, 77);
    EXPECT_EQ(m_shop->getDiamondLabel()->getString(), "77");
    EXPECT_EQ(m_raisedIds, std::vector<unsigned short>{EV_UpdateDiamend::s_eventId});
    EXPECT_EQ(m_role->m_items->findItemNum(91), 4);
    EXPECT_EQ(ShopScene::getPage(), 1);
    frames(1);
    EXPECT_EQ(shownProducts(), (std::vector<int>{41, 42, 43, 0, 0, 0})) << "listed anew";
    EXPECT_FALSE(overlayOpen());
}

TEST_F(ShopSceneTest, TheRandomOffersOfTheRuneTabAreRefreshed) {
    ShopScene::setDisplayType(4);
    answer("getShopItemList", "getShopItemList.xml", kItemService);
    m_shop = ShopScene::Load();
    showScreen(m_shop);
    frames(1);
    EXPECT_EQ(shownProducts(), (std::vector<int>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_shop->getTile(1)->getDesc()->getString(), "Iron Ore x1") << "the product table's text";
    answer("refreshRandomItem", "refreshRandomItem.xml", kItemService);
    answer("getShopItemList", "refreshRandomItem.xml", kItemService);
    // Called directly, which skips the question that the button would ask first.
    m_shop->refreshRandomItem();
    frames(2);
    EXPECT_EQ(shownProducts(), (std::vector<int>{8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_role->m_diamond, 40);
    EXPECT_EQ(m_role->m_items->findItemNum(ShopScene::kRefreshItem), 1);
}

TEST_F(ShopSceneTest, ResultOneSaysTheDiamondsAreShortAndChangesNothing) {
    m_role->m_diamond = 50;
    openShop(rows(3));
    std::string refused = listAnswer(rows(1, 9), {}, "", 1);
    // The empty element must not be read as 0, which would wipe the 50 diamonds set above.
    refused.insert(refused.find("</ShopItemList>"), "<diamend></diamend>");
    ShopScene::setDisplayType(4);
    setAnswerText("refreshRandomItem", refused);
    m_shop->refreshRandomItem();
    frames(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Not enough diamonds."});
    EXPECT_EQ(m_role->m_diamond, 50) << "an empty balance is no balance";
    closeBoxes();
    ShopScene::setDisplayType(1);

    // The list request treats result 1 in the same way: the message is shown and the answer's row,
    // product 9, is ignored, so products 1 to 3 stay on their tiles.
    setAnswerText("getShopItemList", listAnswer(rows(1, 9), {}, "", 1));
    m_shop->setShopItemDisplay();
    frames(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Not enough diamonds."});
    EXPECT_EQ(shownProducts(), (std::vector<int>{1, 2, 3, 0, 0, 0}));
}

TEST_F(ShopSceneTest, NestedListsThatDoNotParseAreEmpty) {
    // Starts with two filled tiles and a count of 4, so the test can tell what a malformed list
    // clears, the tiles, from what it leaves, the count.
    openShop(listAnswer(rows(2), {}, R"(<ShopLimit productId="1" num="4"/>)"));
    answer("getShopItemList", "getShopItemList-malformed.xml", kItemService);
    m_shop->setShopItemDisplay();
    frames(1);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(shownProducts(), std::vector<int>(6, 0));
    EXPECT_EQ(m_shop->getPurchaseCount(1), 4) << "counts the answer does not name stay";
    EXPECT_FALSE(overlayOpen());
}

TEST_F(ShopSceneTest, AListThatCannotBeReadFailsItsOverlayAndKeepsTheTiles) {
    // The first body is broken as a whole, so the request fails with a message and the tiles stay.
    // The second is well formed outside and broken only inside its nested list, which counts as an
    // empty list: no message, and the tiles are cleared.
    const char* bodies[] = {"<html><body>502</body>",
                            "<ShopItemList><result>0</result><shopLst>&lt;oops</shopLst>"
                            "</ShopItemList>"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        openShop(rows(2));
        setAnswerText("getShopItemList", body);
        m_shop->setShopItemDisplay();
        frames(1);
        bool broken = std::string(body).find("html") != std::string::npos;
        EXPECT_EQ(boxTexts().size(), broken ? 1u : 0u);
        EXPECT_EQ(shownProducts(), broken ? (std::vector<int>{1, 2, 0, 0, 0, 0}) : std::vector<int>(6, 0))
            << "an unparsed nested list is an empty one";
        closeBoxes();
    }
    // A failed exchange ends with the same message as a body that cannot be parsed.
    m_backend->setFailure(itemUrl("getShopItemList"));
    m_shop->setShopItemDisplay();
    frames(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"The connection failed. Try again?"});
}

TEST_F(ShopSceneTest, ALimitReachedRefusesBeforeThePopup) {
    // Both products allow 3 purchases. Product 1 already has 3 and is refused at the tile; product
    // 2 has 2, so one more is possible and the popup opens.
    std::vector<Row> limited = rows(2);
    limited[0].limit = 3;
    limited[1].limit = 3;
    openShop(
        listAnswer(limited, {}, R"(<ShopLimit productId="1" num="3"/><ShopLimit productId="2" num="2"/>)"));
    EXPECT_TRUE(m_shop->getTile(1)->getBoughtMark()->isVisible());
    tapTile(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Not enough gold."});
    EXPECT_FALSE(m_shop->getPurchasePopup()->isVisible());
    closeBoxes();
    tapTile(2);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(m_shop->getPurchasePopup()->isVisible());
    EXPECT_EQ(m_shop->getPurchasePopup()->getProduct().productId, 2);
}

TEST_F(ShopSceneTest, ClosingResetsTheTabAndPageLeavingOtherwiseKeepsThem) {
    Director* director = Director::getInstance();
    ShopScene::setDisplayType(3);
    ShopScene::setPage(2);
    openShop(rows(8, 1, 3));
    EXPECT_TRUE(logic()->isScreenOpen(ClientLogic::Screen::Shop));
    tap(m_shop->getVipButton());
    frames(2);
    EXPECT_FALSE(logic()->isScreenOpen(ClientLogic::Screen::Shop)) << "cleared on leaving the stage";
    EXPECT_EQ(ShopScene::getDisplayType(), 3);
    EXPECT_EQ(ShopScene::getPage(), 2);
    // The shop stayed on the scene stack under the screen opened by the button, so popping returns
    // to the same object and m_shop is still valid. Only its close button resets the tab and page.
    director->popScene();
    frames(1);

    tap(m_shop->getCloseButton());
    EXPECT_EQ(ShopScene::getDisplayType(), 1);
    EXPECT_EQ(ShopScene::getPage(), 1);
}

TEST_F(ShopSceneTest, TheDiamondEventAndTheBackKeyReachTheShownShop) {
    openShop(rows(1));
    // The role's own balance is not touched here, so the 321 on the label can only have come from
    // the event.
    auto event = EV_UpdateDiamend::create();
    event->diamond = 321;
    logic()->notify(event);
    EXPECT_EQ(m_shop->getDiamondLabel()->getString(), "321");
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    EXPECT_EQ(childrenOf<ExitBox>(m_shop).size(), 1u);
    EXPECT_EQ(runningLayer(), m_shop) << "the back key does not close the shop";
}

TEST_F(ShopSceneTest, TheFirstPurchaseButtonHidesOnceClaimed) {
    // State 2 is set before the shop opens. The button is then disabled as well as hidden, so it
    // cannot take a tap.
    logic()->setFstRecharge(2);
    openShop(rows(1));
    EXPECT_FALSE(m_shop->getFirstRechargeButton()->isVisible());
    EXPECT_FALSE(m_shop->getFirstRechargeButton()->isEnabled());
    EXPECT_EQ(m_shop->getTitle()->getString(), "Shop");
}

}  // namespace
