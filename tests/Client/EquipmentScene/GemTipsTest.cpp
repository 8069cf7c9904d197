// The gem tips popup: the gem against the hero's gem-set totals, the reset
// for dust and the extraction into the gem's rewards, and closing.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "GemTabTest.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A gem of the item table for one test: a card among its rewards.
void addCardGem() {
    // InsertEndChild stores a copy in the item document. The table must point at that copy,
    // because the parsed document is gone when this function returns.
    TiXmlDocument parsed;
    parsed.Parse(
        R"(<item id="1050" name="Card Geode" icon="item/item_1005.png" star="2"><rewards>)"
        R"(<reward RewardType="4" RewardClass="0" RewardId="2001" RewardMaxNum="1"/></rewards></item>)");
    TiXmlNode* added = GameRes::doc_item.RootElement()->InsertEndChild(*parsed.RootElement());
    GameRes::s_itemRes[1050] = added->ToElement();
}

// The text alone could also match another label on the screen, so the scale of 1.5 is asked for
// too. That number is exact in a float, so comparing with == works. Null means no such label.
LabelBMFont* floatingLabel(EquipmentScene* screen, const std::string& shown) {
    for (Node* child : screen->getChildren()) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        if (label && label->getString() == shown && label->getScale() == 1.5f) return label;
    }
    return nullptr;
}

}  // namespace

class GemTipsTest : public GemTabTest {
protected:
    // The bag gems take the tiles in the order they are added: b1 is tile 1, the stack of 1002 is
    // tile 2, and gems a test adds follow from tile 3. The stack has no GUID but does have an
    // effect, so it is listed. The socketed gem carries 40 dust already spent on it.
    GemTipsTest() {
        bagGem(1001, "b1", {{1, 5}});
        bagGem(1002, "", {{2, 4}}, 2);
        socketGem(1, 2, 1003, "s2", {{1, 8}}, 40);
    }
    void setDust(int count) { hero().m_items->SetItemNum(EquipmentTipsDust, count); }
    EquipmentGemTips* openBagTips(EquipmentScene* screen, int tile) {
        tap(screen->getGemTile(tile));
        // The sounds of opening are dropped here, so the first one a test takes afterwards comes
        // from the popup.
        takeEffects();
        return screen->getGemTips();
    }
    EquipmentGemTips* openSocketTips(EquipmentScene* screen) {
        // Socket 2 of part 1, the part a new screen shows, where the constructor put the gem.
        tap(screen->getSocket(2));
        takeEffects();
        return screen->getGemTips();
    }
    std::vector<std::string> resets() const { return bodiesOf("resetGem", "ItemService.asmx"); }
    std::vector<std::string> extractions() const { return bodiesOf("openBox", "ItemService.asmx"); }

    static constexpr int EquipmentTipsDust = EquipmentGemTips::kDust;
};

// An amount reads as the worn total and then the gem's own share. Only the socketed gem is worn,
// so Might totals 8: the bag's ruby gives 8(+5) without being added in, while the socketed gem
// gives 8(+8), being the total itself. Nobody wears Vitality, so its total is 0.
TEST_F(GemTipsTest, ThePopupShowsTheGemAgainstTheWornTotals) {
    enum Opened { BagTile1, BagTile2, Socket };
    const struct {
        const char* name;
        Opened opened;
        const char* gemName;
        const char* price;
        // The ruby, a gem of star one, has no glow; the other two have one.
        bool glow;
        const char* effect;
        const char* amount;
    } cases[] = {
        {"a bag gem with its GUID", BagTile1, "Ruby", "20", false, "Might", "8(+5)"},
        {"a stackable bag gem whose effect nobody wears", BagTile2, "Sapphire", "100", true, "Vitality",
         "0(+4)"},
        {"a socketed gem", Socket, "Emerald", "200", true, "Might", "8(+8)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EquipmentScene* screen = showGemTab();
        EquipmentGemTips* tips =
            c.opened == Socket ? openSocketTips(screen) : openBagTips(screen, c.opened == BagTile1 ? 1 : 2);
        ASSERT_TRUE(tips);
        EXPECT_EQ(tips->getNameLabel()->getString(), c.gemName);
        EXPECT_EQ(tips->getPrice()->getString(), c.price);
        EXPECT_EQ(tips->getGlow()->isVisible(), c.glow);
        EXPECT_EQ(tips->getName(1)->getString(), c.effect);
        EXPECT_EQ(tips->getAmount(1)->getString(), c.amount);
        EXPECT_TRUE(tips->getAmount(1)->isVisible());
        EXPECT_EQ(tips->getAmount(1)->getColor(), EquipmentGemTips::kAmountColour);
        // A gem with one effect has to leave the second line hidden.
        EXPECT_FALSE(tips->getAmount(2)->isVisible()) << "one effect, one line";
    }
}

// The dust needed is the price the popup shows: 200 for 1003 and 20 for 1001. With 199 for 1003
// one is missing and the reset asks first; with exactly 200 it is sent at once. Gem 1010 is sent
// at once even with no dust.
TEST_F(GemTipsTest, TheResetAsksOnlyWhenTheDustFallsShort) {
    // Added after the constructor's two, so it sits on tile 3.
    bagGem(1010, "odd", {{3, 2}});
    const struct {
        const char* name;
        bool socketed;
        int tile;
        int dust;
        const char* asks;  // the shortfall, null: sent at once
        const char* body;
    } cases[] = {
        {"1003 with 199 dust", true, 0, 199, "1", "uid=u7&gemid=1003&gemGUID=s2&part=1&slot=2"},
        {"1003 with 200 dust", true, 0, 200, nullptr, "uid=u7&gemid=1003&gemGUID=s2&part=1&slot=2"},
        {"1001 with no dust", false, 1, 0, "2", "uid=u7&gemid=1001&gemGUID=b1&part=0&slot=0"},
        {"a gem outside 1001-1005", false, 3, 0, nullptr, "uid=u7&gemid=1010&gemGUID=odd&part=0&slot=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the requests and questions of one case out of the next. The gems stay in the bag,
        // which is why they are added once before the loop.
        fresh();
        setDust(c.dust);
        EquipmentScene* screen = showGemTab();
        EquipmentGemTips* tips = c.socketed ? openSocketTips(screen) : openBagTips(screen, c.tile);
        ASSERT_TRUE(tips);
        tap(tips->getResetButton());
        // Other sounds may follow, so only the first is compared.
        EXPECT_EQ(takeEffects().front(), EquipmentGemTips::kButtonSound);
        if (c.asks) {
            ASSERT_EQ(confirmations().size(), 1u);
            EXPECT_EQ(confirmations().back()->getParent(), screen) << "on the popup's parent";
            // Nothing may be sent while the question is open; the request below comes from the
            // confirmation.
            EXPECT_TRUE(resets().empty());
            confirm();
        }
        // A socketed gem is sent with its part and slot, a bag gem with 0 for both.
        EXPECT_EQ(resets(), std::vector<std::string>{c.body});
        // The overlay is up while the request is under way; the two frames after it let the answer
        // in before the next case.
        EXPECT_TRUE(overlayOpen());
        frames(2);
    }
}

// The shortfall is rounded up to whole tens: 200 - 199 = 1 missing counts as 1, and the 20 missing
// for a ruby would count as 2.
TEST_F(GemTipsTest, TheShortfallTextNamesTheMissingTens) {
    setDust(199);
    EquipmentScene* screen = showGemTab();
    tap(openSocketTips(screen)->getResetButton());
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().back()->getMessageLabel()->getString(),
              text("EquipmentGemReset2") + "1" + text("EquipmentGemReset3"));
}

TEST_F(GemTipsTest, AResetRefillsThePopupFromTheAnswerAndCelebrates) {
    // More than the 200 needed, so the tap sends the reset without a question.
    setDust(500);
    // The answer is queued before the tap that sends the request.
    web().addAnswer(gameUrl("resetGem", "ItemService.asmx"), answer("resetGem-socketed.xml"));
    EquipmentScene* screen = showGemTab();
    EquipmentGemTips* tips = openSocketTips(screen);
    ASSERT_TRUE(tips);
    tap(tips->getResetButton());
    frames(2);
    EXPECT_EQ(hero().m_diamond, 250);
    EXPECT_EQ(hero().m_items->findItemNum(5), 5) << "the answer's bag";
    // The answer's bag replaces the old one instead of being merged into it, so a gem it does not
    // list is gone.
    EXPECT_FALSE(hero().m_items->findItemByGUID("b1"));
    ASSERT_TRUE(piece(1).getGem(2));
    // The gem had effect 1 with 8 before, so both the effect and the amount come from the answer.
    EXPECT_EQ(piece(1).getGem(2)->m_gemEffects, (std::map<int, int>{{3, 11}}));
    EXPECT_EQ(hero().m_equipment.count(9), 0u) << "a piece of an unknown part is skipped";
    EXPECT_EQ(screen->getGemTips(), tips) << "the popup stays";
    EXPECT_EQ(tips->getParent(), screen);
    EXPECT_EQ(tips->getName(1)->getString(), "Sorcery");
    // The total is worked out again from the new socket, otherwise the first number would not be
    // 11.
    EXPECT_EQ(tips->getAmount(1)->getString(), "11(+11)");
    EXPECT_FALSE(tips->getAmount(2)->isVisible());
    // The label hangs on the screen and not on the popup.
    EXPECT_TRUE(floatingLabel(screen, text("EquipmentGemReset")));
    std::vector<std::string> played = takeEffects();
    // The reset sound is searched for among all that were played, since the button's is there too.
    EXPECT_NE(std::find(played.begin(), played.end(), EquipmentGemTips::kResetSound), played.end());
}

// What the answer leaves out stays as it was: the diamonds keep their number and the socket keeps
// s2. The bag is in the answer and is still taken over.
TEST_F(GemTipsTest, AResetAnswerWithoutBalanceOrEquipmentKeepsThem) {
    setDust(500);
    web().addAnswer(gameUrl("resetGem", "ItemService.asmx"), answer("resetGem-no-balance.xml"));
    EquipmentScene* screen = showGemTab();
    tap(openSocketTips(screen)->getResetButton());
    frames(2);
    EXPECT_EQ(hero().m_diamond, kDiamonds);
    ASSERT_TRUE(piece(1).getGem(2));
    EXPECT_EQ(piece(1).getGem(2)->m_GUID, "s2");
    EXPECT_EQ(hero().m_items->findItemNum(5), 5);
}

TEST_F(GemTipsTest, TooFewDiamondsLeadToTheShop) {
    setDust(500);
    web().addAnswer(gameUrl("resetGem", "ItemService.asmx"), answer("resetGem-short.xml"));
    EquipmentScene* screen = showGemTab();
    tap(openSocketTips(screen)->getResetButton());
    frames(2);
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().back()->getMessageLabel()->getString(), text("DiamendNotEnough"));
    // The shop opens only after the question is confirmed; the frames that follow let the scene
    // change happen.
    confirm();
    frames(2);
    EXPECT_TRUE(running<ShopScene>());
}

TEST_F(GemTipsTest, TheExtractionTextCountsTheSpentDustAndLeavesOutOtherClasses) {
    EquipmentScene* screen = showGemTab();
    tap(openSocketTips(screen)->getExtractButton());
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().back()->getMessageLabel()->getString(),
              text("ItemExtractCheck1") + "Emerald" + text("ItemExtractCheck2") + "240" +
                  text("ItemExtractCheck3") + "Iron Ore" + text("ItemExtractCheck4"))
        << "200 dust and the 40 spent; the class-3 crystal is not this hero's";
    confirm();
    // The gem is named by its index and GUID alone; unlike a reset, the request carries no part or
    // slot.
    EXPECT_EQ(extractions(), std::vector<std::string>{"uid=u7&boxid=1003&boxGUID=s2"});
}

// The limits are 20 ordinary items and 50 cards, and each is tested when full and with one place
// left. Which limit counts depends on the gem's rewards: a gem with none is extracted even from a
// full bag.
TEST_F(GemTipsTest, TheExtractionNeedsRoomForTheRewardsThatApply) {
    addCardGem();
    // In the order added, these take tiles 3, 4 and 5, the numbers used in the table.
    bagGem(1010, "plain", {{3, 2}});
    bagGem(1050, "geode", {{3, 2}});
    bagGem(1003, "emerald", {{3, 2}});
    const struct {
        const char* name;
        int tile;
        int ordinary;
        int cards;
        const char* refusal;
    } cases[] = {
        {"a full bag for a gem's dust", 5, 20, 0, "OpenBoxError1"},
        {"one place left for it", 5, 19, 0, nullptr},
        {"a gem without rewards in a full bag", 3, 20, 0, nullptr},
        {"a card reward with the collection full", 4, 0, 50, "OpenBoxError2"},
        {"a card reward with one card place", 4, 0, 49, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Sets all twenty counts, so items from the case before are cleared as well. The gems have
        // other indices and stay. They take no ordinary place, since 19 items with the gems beside
        // them still leave room for the reward.
        for (int index = 1; index <= 20; ++index)
            hero().m_items->SetItemNum(index, index <= c.ordinary ? 1 : 0);
        // The collection is emptied from the front before it is filled to the number the case asks
        // for.
        const std::shared_ptr<CardManager>& cards = logic().GetCardManager();
        while (!cards->getCards().empty()) cards->MoveLocalCard(cards->getCards().front()->m_slot);
        for (int slot = 1; slot <= c.cards; ++slot) {
            auto card = std::make_shared<CardData>();
            card->m_slot = slot;
            card->m_cardIndex = 2001;
            cards->AddLocalCard(card);
        }
        EquipmentScene* screen = showGemTab();
        EquipmentGemTips* tips = openBagTips(screen, c.tile);
        ASSERT_TRUE(tips);
        // Calls the confirmed step directly, so the question does not appear among the boxes.
        tips->onMessageExtract();
        if (c.refusal) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{text(c.refusal)});
            // A refusal is made on the client, before any request is sent.
            EXPECT_TRUE(extractions().empty());
        } else {
            EXPECT_TRUE(boxTexts().empty());
            EXPECT_EQ(extractions().size(), 1u);
        }
        // A refusal box left open would be counted in the next case.
        for (MessageBox2* box : boxes()) box->removeFromParent();
        frames(2);
    }
}

TEST_F(GemTipsTest, AnExtractionPresentsItsRewardsOnTheScreenAndCloses) {
    web().addAnswer(gameUrl("openBox", "ItemService.asmx"), answer("openBox-gem.xml"));
    EquipmentScene* screen = showGemTab();
    EquipmentGemTips* tips = openSocketTips(screen);
    ASSERT_TRUE(tips);
    // The answer takes the popup off the screen, which could free it. The extra reference keeps it
    // alive until its parent has been checked, and is given back right after.
    tips->retain();
    tips->onMessageExtract();
    // Clears earlier sounds, so the one looked for at the end must have come with the answer.
    takeEffects();
    frames(2);
    EXPECT_FALSE(tips->getParent());
    tips->release();
    EXPECT_FALSE(screen->getGemTips());
    ASSERT_TRUE(RewardItem::getRewardItem());
    EXPECT_EQ(RewardItem::getRewardItem()->getParent(), screen) << "on the screen, not the closed popup";
    EXPECT_EQ(hero().m_money, 5000);
    EXPECT_EQ(hero().m_diamond, 320) << "the answer's total, not the total plus the reward";
    EXPECT_EQ(hero().m_items->findItemNum(5), 25);
    EXPECT_FALSE(hero().m_items->findItem(6)) << "the class-3 reward is not this hero's";
    EXPECT_FALSE(piece(1).getGem(2)) << "the gem left its socket";
    EXPECT_FALSE(screen->getSocket(2)->getIcon()->isVisible());
    std::vector<std::string> played = takeEffects();
    EXPECT_NE(std::find(played.begin(), played.end(), EquipmentGemTips::kRicherSound), played.end());
}

// Without a reward list there is nothing to present, but the popup still closes, the bag becomes
// 25 ore and the gem leaves its socket.
TEST_F(GemTipsTest, AnExtractionWithoutRewardsListedStillAppliesBagAndEquipment) {
    web().addAnswer(gameUrl("openBox", "ItemService.asmx"), answer("openBox-gem-no-boxes.xml"));
    EquipmentScene* screen = showGemTab();
    EquipmentGemTips* tips = openSocketTips(screen);
    ASSERT_TRUE(tips);
    tips->onMessageExtract();
    frames(2);
    EXPECT_FALSE(screen->getGemTips());
    EXPECT_FALSE(RewardItem::getRewardItem());
    EXPECT_EQ(hero().m_items->findItemNum(5), 25);
    EXPECT_FALSE(piece(1).getGem(2));
    EXPECT_EQ(hero().m_money, kGold) << "no balance in the answer";
    EXPECT_EQ(hero().m_diamond, kDiamonds);
}

TEST_F(GemTipsTest, ClosingReleasesOnlyItsOwnReferenceAndMovesTheTutorialOn) {
    EquipmentScene* screen = showGemTab();
    EquipmentGemSingle* tile = screen->getGemTile(1);
    // The tile's handler is called twice without closing the first popup, so two exist at once and
    // the screen refers to the newer.
    tile->onEquipmentGemSingleSelected();
    EquipmentGemTips* older = screen->getGemTips();
    tile->onEquipmentGemSingleSelected();
    EquipmentGemTips* newer = screen->getGemTips();
    ASSERT_TRUE(older && newer && older != newer);
    // The older popup must not clear a reference that has moved on to the newer one.
    older->onEquipmentGemTipsClosed();
    EXPECT_EQ(screen->getGemTips(), newer);

    // Set only after the older popup has closed, so the step from 85 to 86 belongs to the close
    // button tapped below.
    Tutorial::setTutorialStep(85, true);
    takeEffects();
    tap(newer->getCloseButton());
    EXPECT_EQ(takeEffects().front(), EquipmentGemTips::kButtonSound);
    EXPECT_FALSE(screen->getGemTips());
    EXPECT_EQ(Tutorial::getTutorialStep(), 86);
    // The tutorial step is shared by all tests, so it is set back to 100.
    Tutorial::setTutorialStep(100, true);
}
