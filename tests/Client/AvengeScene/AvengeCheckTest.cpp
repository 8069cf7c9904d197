// The inform detail popup: what it shows of an inform, the claim and its
// answers, and the touches it takes while open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AvengeTest.h"
#include "Battle/Role.h"
#include "Client/AvengeScene/AvengeCheck.h"
#include "Client/AvengeScene/AvengeInformData.h"
#include "Client/AvengeScene/AvengeInformItem.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

// Expected texts come from the same message table the client uses, so a change of wording there
// does not break the tests.
std::string ui(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

class AvengeCheckTest : public AvengeTest {
protected:
    void SetUp() override {
        AvengeTest::SetUp();
        // Known starting amounts make the gains readable later: 20 diamonds lead to 120 and 30
        // crystals to 37.
        m_role->m_diamond = 100;
        m_role->m_crystal = 7;
    }
    // The informs tab shown and row k's check tapped.
    AvengeCheck* check(size_t k) {
        Avenge* records = screen();
        if (!records) return nullptr;
        tap(records->getInformsButton());
        std::vector<AvengeInformItem*> rows = informRows();
        if (k >= rows.size()) return nullptr;
        // Drops the sounds of opening the tab, so a test that looks at the effects next sees what
        // the check button itself played.
        takeEffects();
        tap(rows[k]->getCheckButton());
        return records->getAvengeCheck();
    }
    // The tap sends the claim and the frame after it lets the answer arrive, so on return the
    // popup has already dealt with it.
    void done(AvengeCheck* popup) {
        tap(popup->getDoneButton());
        frames(1);
    }
};

TEST_F(AvengeCheckTest, ThePopupShowsTheInformWithOneAmountAndAtMostFiveItems) {
    std::vector<std::string> seven;
    for (int k = 1; k <= 7; ++k) seven.push_back(reward(3, k, 10 + k));
    // Item k has the count 10 + k, so each tile can be told by its number. In the last case the
    // crystals come first in the list, yet the diamonds' +5 is the one amount shown, and the item
    // beside them still gets its tile.
    const struct {
        const char* name;
        std::string inform;
        const char* amount;
        const char* picture;
        float scale;
        size_t tiles;
    } cases[] = {
        {"seven items", inform("a", "Seven", seven), nullptr, nullptr, 0, 5},
        {"crystals", inform("b", "Crystals", {reward(8, 0, 30)}), "+30", "Icon/item/hechenshi_s.png", 0.6f,
         0},
        {"diamonds and crystals", inform("c", "Both", {reward(8, 0, 30), reward(5, 0, 5), reward(3, 777, 4)}),
         "+5", "shuijing_B.png", 1.0f, 1},
    };
    std::vector<std::string> informs;
    for (const auto& c : cases) informs.push_back(c.inform);
    answerRecords({}, informs);
    openRecords();
    // The same popup serves all three informs, so the order matters: the second case has to hide
    // the five tiles that the first one filled.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        AvengeCheck* popup = check(i);
        ASSERT_TRUE(popup);
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{kOpenSound}));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->getInformCode(), std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(popup->getMessage()->getString(), "text of " + popup->getInformCode());
        EXPECT_EQ(popup->getDoneCaption()->getString(), "Done");
        EXPECT_EQ(popup->getNum()->isVisible(), c.amount != nullptr);
        EXPECT_EQ(popup->getIcon()->isVisible(), c.amount != nullptr);
        if (c.amount) {
            EXPECT_EQ(popup->getNum()->getString(), c.amount);
            EXPECT_TRUE(popup->getIcon()->isFrameDisplayed(findFrame(c.picture)));
            EXPECT_FLOAT_EQ(popup->getIcon()->getScale(), c.scale);
        }
        for (int tile = 1; tile <= AvengeCheck::kTiles; ++tile) {
            ItemSingle* shown = popup->getTile(tile);
            const bool filled = static_cast<size_t>(tile) <= c.tiles;
            EXPECT_EQ(shown->isVisible(), filled) << "tile " << tile;
            if (filled) EXPECT_FALSE(shown->isLocked()) << "tile " << tile;
        }
        // An open popup takes the touches meant for the rows, so it is hidden before the next
        // row's check is tapped.
        popup->setVisible(false);
    }
    AvengeCheck* popup = screen()->getAvengeCheck();
    // Unused tiles are hidden but not emptied, so tile 5 still holds what the first inform put
    // there: item 5 with a count of 10 + 5 = 15.
    EXPECT_EQ(popup->getTile(5)->getItemSingleId(), 5);
    EXPECT_EQ(popup->getTile(5)->getCount(), 15);
    EXPECT_EQ(popup->getTile(1)->getItemSingleId(), 777) << "the last inform's unknown item";
    EXPECT_FALSE(popup->getTile(1)->getIcon()->isVisible()) << "a tile without a picture";
}

TEST_F(AvengeCheckTest, AClaimAppliesAndPresentsTheRewardsAndTheInformLeaves) {
    answer("informDone", "informDone.xml");
    openRecords();
    AvengeCheck* popup = check(0);
    ASSERT_TRUE(popup);
    takeEffects();
    tap(popup->getDoneButton());
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kButtonSound}));
    EXPECT_EQ(lastBody("informDone"), "uid=10001&code=inf-1");
    // The waiting sign exists between the tap and the next frame, which is why this test taps the
    // button itself instead of calling done().
    ASSERT_TRUE(Transferring::getTransferring());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen()) << "on the popup's parent";
    frames(1);

    EXPECT_FALSE(popup->isVisible());
    // The rewards are booked as soon as the answer is handled, before the player has tapped
    // through their presentation. The amounts are 100 + 20 diamonds and 7 + 30 crystals.
    EXPECT_EQ(m_role->m_items->findItemNum(5), 2);
    EXPECT_EQ(m_role->m_diamond, 120) << "the class-4 diamonds are not the player's";
    EXPECT_EQ(m_role->m_crystal, 37);
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(60)) << "the card applied";
    // The claimed inform leaves the screen's list, and the rows and dots must follow without the
    // tab being tapped again.
    ASSERT_EQ(screen()->getInforms().size(), 1u);
    EXPECT_EQ(screen()->getInforms()[0]->informCode, "inf-2");
    ASSERT_EQ(informRows().size(), 1u) << "the informs tab rebuilt";
    EXPECT_EQ(informDots().size(), 1u);

    // Item, diamonds, crystals, one per tap; the card is not shown.
    RewardItem* shown = RewardItem::getRewardItem();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), screen());
    // One reward popup shows all three in turn. The pause of 30 frames, half a second, comes
    // before each tap so that the popup is ready for it; the third tap closes it.
    for (const char* count : {"x2", "+20", "+30"}) {
        frames(30);
        ASSERT_TRUE(RewardItem::getRewardItem()) << count;
        EXPECT_EQ(shown->getCountLabel()->getString(), count);
        EXPECT_FALSE(shown->getCurrentCard());
        TouchDispatcher::getInstance()->tap(Point(480, 320));
    }
    frames(30);
    EXPECT_FALSE(RewardItem::getRewardItem());

    // Claiming the one inform that is left covers the empty end: no rows, no dots, and no inform
    // in the list.
    popup = check(0);
    ASSERT_TRUE(popup);
    done(popup);
    EXPECT_TRUE(screen()->getInforms().empty());
    EXPECT_TRUE(informRows().empty());
    EXPECT_TRUE(informDots().empty()) << "the last inform takes the dot with it";
}

// These answers arrive but grant nothing, and the popup closes on each of them. A missing result
// is passed over silently, while a refusal and an unreadable document each bring their own
// message.
TEST_F(AvengeCheckTest, AnUnclaimedInformStaysInTheList) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> boxes;
    } cases[] = {
        {"refused", "informDone-refused.xml", {ui("AvengeCheckError1")}},
        {"no result", "informDone-no-result.xml", {}},
        {"no document", "html.txt", {ui("TransferringError1")}},
    };
    openRecords();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer("informDone", c.file);
        AvengeCheck* popup = check(0);
        ASSERT_TRUE(popup);
        done(popup);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(boxTexts(), c.boxes);
        // Since both informs stay, each case can open the first row again on the same screen.
        EXPECT_EQ(screen()->getInforms().size(), 2u);
        EXPECT_EQ(m_role->m_diamond, 100) << "nothing granted";
        EXPECT_FALSE(RewardItem::getRewardItem());
        closeBoxes();
        frames(1);
    }
}

TEST_F(AvengeCheckTest, AClaimWithoutRewardsStillRemovesTheInform) {
    answer("informDone", "informDone-bare.xml");
    openRecords();
    // The second row is claimed here, so what remains shows that the inform is removed by its code
    // and not by being first.
    done(check(1));
    ASSERT_EQ(screen()->getInforms().size(), 1u);
    EXPECT_EQ(screen()->getInforms()[0]->informCode, "inf-1");
    EXPECT_EQ(m_role->m_diamond, 100);
}

// A request that fails outright is treated differently from a bad answer: the popup stays open and
// keeps its inform's code, so the player can simply press the button again.
TEST_F(AvengeCheckTest, AFailedClaimKeepsThePopupOpenForAnotherTry) {
    fail("informDone");
    openRecords();
    AvengeCheck* popup = check(1);
    ASSERT_TRUE(popup);
    done(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getInformCode(), "inf-2");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{ui("TransferringError1")}));
    closeBoxes();
    frames(1);

    answer("informDone", "informDone-bare.xml");
    // The same popup is used without opening it anew. The second request must carry the code kept
    // from the first, and the count of two includes the failed one.
    done(popup);
    EXPECT_EQ(sentCount("informDone"), 2);
    EXPECT_EQ(lastBody("informDone"), "uid=10001&code=inf-2");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(screen()->getInforms().size(), 1u);
}

TEST_F(AvengeCheckTest, DoneDoesNothingWhileThePopupIsHidden) {
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    // A hidden button cannot be tapped, so the handler is called directly. It has to check for
    // itself that the popup is open, or a claim would go out without an inform being shown.
    records->getAvengeCheck()->onDone(nullptr);
    frames(1);
    EXPECT_EQ(sentCount("informDone"), 0);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(AvengeCheckTest, TheOpenPopupTakesTheTouchesMeantForTheScreen) {
    openRecords();
    AvengeCheck* popup = check(0);
    ASSERT_TRUE(popup);
    takeEffects();
    // Both buttons lie under the open popup. The silence checked at the end shows that neither of
    // them reacted, besides the tab and the screen staying as they were.
    tap(screen()->getRecordsButton());
    tap(screen()->getCloseButton());
    frames(1);
    EXPECT_EQ(informRows().size(), 2u) << "the records tab did not open";
    EXPECT_TRUE(screen()) << "the screen did not close";
    EXPECT_TRUE(takeEffects().empty());
}

}  // namespace
