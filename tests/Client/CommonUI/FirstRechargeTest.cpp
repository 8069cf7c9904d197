// The first-purchase popup: its reward tiles from item 9, the tooltip of a
// tapped tile, the claim and the way to the shop.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/MainScene/HubTest.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

// Opens the popup from the hub with a chosen purchase state and answers or fails its claim
// request. Reward lists are changed in the loaded item table, so a test has to change them before
// it opens the popup.
class FirstRechargeTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Every hub button is out: past the tutorial, normal scene 4
        // cleared.
        Tutorial::setTutorialStep(91, true);
        logic()->getSceneRecord().m_normalFinished = 10410;
        showHub();
        answerPolls();
    }
    // State 1 is the one that can be claimed; 0 and 2 leave the claim disabled. The state is set
    // before the tap because the popup shows it on opening. Returns the newest popup on the hub,
    // or null if none opened.
    FirstRecharge* open(int state) {
        logic()->setFstRecharge(state);
        tapButton("btnFirstRecharge");
        std::vector<FirstRecharge*> open = childrenOf<FirstRecharge>(m_hub);
        return open.empty() ? nullptr : open.back();
    }
    // Item 9's reward list replaced by this many rewards (ids 1, 2, ...).
    static void rewardsOfItemNine(int count) {
        // The table is handed out as const, so the cast is what allows editing it in place; the
        // popup then reads the changed entry like any other.
        TiXmlElement* item = const_cast<TiXmlElement*>(GameRes::resFindItemData(FirstRecharge::kRewardItem));
        ASSERT_TRUE(item);
        TiXmlElement* rewards = item->FirstChildElement("rewards");
        rewards->Clear();
        for (int k = 1; k <= count; ++k) {
            TiXmlElement reward("reward");
            reward.SetAttribute("RewardId", k);
            // Number and id differ by a factor of ten, so a mix-up shows: the fifth reward has id
            // 5 and number 50.
            reward.SetAttribute("RewardMaxNum", 10 * k);
            rewards->InsertEndChild(reward);
        }
    }
    std::vector<ItemTips*> tips(FirstRecharge* popup) const { return childrenOf<ItemTips>(popup); }
    // Queues the outcome of the next claim and so must run before the claim button is tapped. A
    // null file makes the request itself fail.
    void claimWith(const char* file) {
        if (file) {
            answer("GetFstRechageReward", file);
        } else {
            fail("GetFstRechageReward");
        }
    }
};

TEST_F(FirstRechargeTest, TheTilesShowItemNinesRewardsAndTheClaimFollowsThePurchase) {
    const struct {
        int state;
        bool claimable;
    } rows[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& row : rows) {
        FirstRecharge* popup = open(row.state);
        ASSERT_TRUE(popup) << row.state;
        EXPECT_EQ(popup->getGetButton()->isEnabled(), row.claimable) << row.state;
        EXPECT_EQ(popup->getGetCaption()->getString(), GameRes::resGetUIMessage("FirstRecharge1", true));
        // Counts the tiles that were filled, not those that exist: tile 2 can still be fetched
        // below, though the list has only two rewards.
        ASSERT_EQ(popup->getTileCount(), 2);
        EXPECT_EQ(popup->getTile(0)->getItemSingleId(), 1);
        EXPECT_EQ(popup->getTile(0)->getCount(), 5);
        EXPECT_EQ(popup->getTile(1)->getItemSingleId(), 1002);
        EXPECT_EQ(popup->getTile(1)->getSlotIndex(), 1);
        EXPECT_FALSE(popup->getTile(1)->isLocked());
        EXPECT_EQ(popup->getTile(2)->getItemSingleId(), 0) << "beyond the list: as laid out";
        EXPECT_EQ(popup->getTile(2)->getSlotIndex(), 0) << "no place given";
        popup->_onClose();
    }
}

TEST_F(FirstRechargeTest, SevenRewardsFillFiveTiles) {
    // Two more rewards than there are tiles: the last tile, index 4, must hold the fifth reward,
    // and the sixth and seventh are dropped.
    rewardsOfItemNine(7);
    FirstRecharge* popup = open(0);
    EXPECT_EQ(popup->getTileCount(), FirstRecharge::kTiles);
    EXPECT_EQ(popup->getTile(4)->getItemSingleId(), 5);
    EXPECT_EQ(popup->getTile(4)->getCount(), 50);
}

TEST_F(FirstRechargeTest, WithoutARewardListNoTileIsFilled) {
    TiXmlElement* item = const_cast<TiXmlElement*>(GameRes::resFindItemData(FirstRecharge::kRewardItem));
    ASSERT_TRUE(item);
    // Removes the whole element, which is a different case from a list with no entries. The claim
    // stays enabled, since it depends on the purchase state alone.
    item->RemoveChild(item->FirstChildElement("rewards"));
    FirstRecharge* popup = open(1);
    EXPECT_EQ(popup->getTileCount(), 0);
    EXPECT_EQ(popup->getTile(0)->getItemSingleId(), 0);
    EXPECT_TRUE(popup->getGetButton()->isEnabled());
}

TEST_F(FirstRechargeTest, ATappedTileWithAnItemOpensItsTooltip) {
    rewardsOfItemNine(2);
    FirstRecharge* popup = open(0);
    // Tile 1 was filled from the list and is emptied by hand, while tile 2 was beyond the two
    // rewards from the start. That gives two different ways for a tile to have no item.
    popup->getTile(1)->setItemSingle(0, 0, "");
    tap(popup->getTile(2));
    tap(popup->getTile(1));
    EXPECT_TRUE(tips(popup).empty()) << "a tile beyond the list, a tile without an item";
    tap(popup->getTile(0));
    ASSERT_EQ(tips(popup).size(), 1u);
    EXPECT_EQ(tips(popup)[0]->getItemId(), 1);
    // The tooltip is a child of the popup, so this position is relative to the popup and not to
    // the screen.
    EXPECT_EQ(tips(popup)[0]->getPosition(), Point(0, 0));
}

TEST_F(FirstRechargeTest, TouchesBelowThePopupReachNothing) {
    open(0);
    int presses = 0;
    addCountingButton(100, 100, presses);
    tapAt(100, 100);
    EXPECT_EQ(presses, 0);
}

TEST_F(FirstRechargeTest, AClaimedItemIsAppliedPresentedAndTakenForGood) {
    // The answer is queued before the popup opens, so it is ready when the tap sends the request.
    claimWith("GetFstRechageReward-item.xml");
    FirstRecharge* popup = open(1);
    tap(popup->getGetButton());
    EXPECT_EQ(lastBody("GetFstRechageReward"), "uid=10001");
    // The answer is delivered by the next frame, not inside the tap, so the busy overlay can be
    // seen in between.
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(m_role->m_items->findItemNum(5), 4);
    EXPECT_EQ(logic()->getFstRecharge(), FirstRecharge::kTaken);
    EXPECT_FALSE(popup->getGetButton()->isEnabled());
    RewardItem* shown = RewardItem::getRewardItem();
    ASSERT_TRUE(shown);
    // The presented reward hangs on the hub and not on the popup, so closing the popup does not
    // remove it.
    EXPECT_EQ(shown->getParent(), m_hub);
    EXPECT_EQ(shown->getCountLabel()->getString(), "x4");
}

TEST_F(FirstRechargeTest, AnUnusableOrFailedClaimLeavesItToClaimAgain) {
    // Answers that parse but hold nothing usable are dropped without a word; a page that is not
    // the service's answer and a failed request both bring the transfer error box. In each row the
    // state stays purchased.
    const struct {
        const char* file;
        std::vector<std::string> boxes;
    } rows[] = {
        {"GetFstRechageReward-unknown.xml", {}},
        {"GetFstRechageReward-garbled.xml", {}},
        {"root-only.xml", {}},
        {"html.txt", {GameRes::resGetUIMessage("TransferringError1", true)}},
        {nullptr, {GameRes::resGetUIMessage("TransferringError1", true)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file ? row.file : "failed");
        claimWith(row.file);
        FirstRecharge* popup = open(1);
        tap(popup->getGetButton());
        frames(1);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(boxTexts(), row.boxes);
        EXPECT_EQ(logic()->getFstRecharge(), FirstRecharge::kPurchased);
        EXPECT_TRUE(popup->getGetButton()->isEnabled());
        EXPECT_TRUE(m_role->m_items->getItems().empty());
        EXPECT_FALSE(RewardItem::getRewardItem());
        // Both the boxes and the popup have to go before the next row, or they would lie over the
        // hub button that open() taps.
        closeBoxes();
        popup->_onClose();
    }
}

TEST_F(FirstRechargeTest, ToTheShopPushesItUnlessTheShopIsShowing) {
    // The shop lists its products as it opens; a failed list's box would
    // take the taps.
    answer("getShopItemList", "getShopItemList.xml", "ItemService.asmx");
    FirstRecharge* popup = open(0);
    // The popup leaves the hub during the tap; this reference keeps it valid for the getParent()
    // check.
    RefPtr<FirstRecharge> keep(popup);
    tap(popup->getShopButton());
    EXPECT_FALSE(popup->getParent());
    frames(1);
    ASSERT_TRUE(dynamic_cast<ShopScene*>(runningLayer()));
    // The shop was pushed on top of the hub, so the hub is still there to return to: two scenes,
    // not one.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);

    // The shop has no hub button to tap, so this popup is loaded and attached by hand.
    FirstRecharge* inShop = FirstRecharge::Load();
    runningLayer()->addChild(inShop);
    frames(1);
    tap(inShop->getShopButton());
    frames(1);
    // A second push would make the count three.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "only closed";
    EXPECT_TRUE(childrenOf<FirstRecharge>(runningLayer()).empty());
}

}  // namespace
