/*
 * Opens item tooltips over a test screen and checks their texts, price, buying and travel. An item
 * sold in the shop first asks the server for its price and stays hidden behind the busy overlay
 * until a usable answer comes; other items show at once. Answers are queued before a tooltip opens
 * and arrive when a frame runs. Closing raises an event that the fixture records, and campaign
 * progress comes from a scripted logic object which the fixture installs when needed and takes out
 * again.
 */
#include <gtest/gtest.h>

#include <map>

#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/Support/StandInLog.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/IClientLogic.h"
#include "WidgetTest.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// SetUp makes this the client's domain, so the two addresses below match what the client builds; a
// request to another address would find no queued answer.
constexpr const char* kHost = "game.test";
constexpr const char* kShopUrl = "http://game.test/ItemService.asmx/getShopItemData";
constexpr const char* kLeaveUrl = "http://game.test/velmora.asmx/userLeaveMap";
// Items of the sample table: 1 sold in the shop (product 1), 2 dropped by
// level 10103, 4 neither.
constexpr int kShopItem = 1;
constexpr int kDroppedItem = 2;
constexpr int kPlainItem = 4;

// The client logic with campaign progress the test chooses.
class ScriptedProgress : public IClientLogic {
public:
    std::shared_ptr<Role> getLocalRole() override { return DC()->getLocalRole(); }
    void notifyLocal(const std::shared_ptr<GameEvent>& event) override { DC()->notify(event); }
    void setLevelsGained(int levels) override { DC()->setLevelsGained(levels); }
    // A difficulty without an entry is created as 0 by the map, which stands for nothing finished.
    int getFinished(int difficulty) override { return m_finished[difficulty]; }

    std::map<int, int> m_finished;
};

// The caller gives only the price elements, as XML. An empty string makes a valid product without
// any price, which differs from an answer without a table.
std::string priceAnswer(const std::string& prices) {
    return "<ShopItem><Table><productId>1</productId><productName>Potion</productName>" + prices +
           "<limit>3</limit></Table></ShopItem>";
}

class ItemTipsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ClientLogic::s_myDomain = kHost;
        DC()->setUserId("u7");
        // Only the close event is recorded, so the number of recorded ids is the number of closes.
        recordLocal({EV_ItemTipsClose::s_eventId});
        for (const char* picture : {"jinbi.png", "shuijing_B.png", "ui/commonui/xianjingtubiao.png",
                                    "n_longjing.png", "n_fushi.png", "Icon/item/hechenshi_s.png",
                                    "n_daojukuang2_guang.png", "n_daojukuang3_guang.png", "item/item_4.png"})
            writePicture(picture, 40, 40);
    }
    void TearDown() override {
        // m_progress is a member of this fixture and is destroyed with it, so the global pointer
        // must go back to the real logic first. The test on the pointer leaves it alone when
        // progress() was not called.
        if (IClientLogic::getInstance() == &m_progress) IClientLogic::setInstance(DC().get());
        WidgetTest::TearDown();
    }
    // The tooltip gets its parent before setItemTips, because a shop item sends its price request
    // there and puts the busy overlay on that parent.
    ItemTips* open(int itemId) {
        ItemTips* tips = ItemTips::Load();
        EXPECT_TRUE(tips);
        m_screen->addChild(tips);
        tips->setPosition(480, 320);
        tips->setItemTips(itemId);
        return tips;
    }
    // The answer has to be queued before the tooltip opens, and the one frame afterwards delivers
    // it.
    ItemTips* openWithPrices(const std::string& prices) {
        m_web->addAnswer(kShopUrl, priceAnswer(prices));
        ItemTips* tips = open(kShopItem);
        frames(1);
        return tips;
    }
    // Installs the scripted logic as well as setting the number. It may be called again within a
    // test to move the progress.
    void progress(int difficulty, int finished) {
        m_progress.m_finished[difficulty] = finished;
        IClientLogic::setInstance(&m_progress);
    }
    // Counts since the last clear of m_raisedIds; tests that loop over cases clear it themselves.
    size_t closes() const { return m_raisedIds.size(); }
    bool showsFrame(Sprite* sprite, const char* picture) {
        return sprite->isFrameDisplayed(findFrame(picture));
    }

    ScriptedProgress m_progress;
};

TEST_F(ItemTipsTest, ItemOutsideTheShopShowsAtOnceWithoutBuy) {
    // Drops whatever setting up the screen played, so the opening sound stands alone below.
    takeEffects();
    ItemTips* tips = open(kPlainItem);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kOpenSound});
    EXPECT_TRUE(tips->isVisible());
    EXPECT_TRUE(m_web->sent().empty()) << "no price to ask for";
    EXPECT_FALSE(tips->getBuyButton()->isVisible());
    EXPECT_FALSE(tips->getBuyButton()->isEnabled());
    EXPECT_FALSE(tips->getPrice()->isVisible());
    EXPECT_FALSE(tips->getPriceIcon()->isVisible());
    EXPECT_EQ(tips->getNameLabel()->getString(), "Skill Slot Scroll");
    EXPECT_EQ(tips->getIntro()->getString(), "Ancient lore.");
    EXPECT_EQ(tips->getUsage()->getString(), "Opens the sixth skill slot.");
    EXPECT_EQ(tips->getHowToGet()->getString(), "Quests.");
    // Compares the texture object with the one cached under the picture's full path, so the icon
    // must have been loaded through the same cache.
    EXPECT_EQ(tips->getIcon()->getTexture(),
              findTexture2D(FileUtils::getInstance()->fullPathForFilename("item/item_4.png")));
    EXPECT_EQ(tips->getNameLabel()->getColor(), (Color3B{28, 134, 238})) << "star 3";
    EXPECT_TRUE(showsFrame(tips->getGlow(), "n_daojukuang3_guang.png"));
    EXPECT_TRUE(tips->getGlow()->isVisible());
}

TEST_F(ItemTipsTest, ItemTheTableLacksShowsTheDefaults) {
    // An id the table does not have: the tooltip still opens, with the default name, and asks for
    // no price.
    ItemTips* tips = open(424242);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->getNameLabel()->getString(), GameRes::resGetUIMessage("ItemTips1"));
    EXPECT_FALSE(tips->getBuyButton()->isVisible());
    EXPECT_TRUE(m_web->sent().empty());
}

TEST_F(ItemTipsTest, ShopItemWaitsHiddenForItsPrice) {
    // The space and the ampersand check the encoding of the request body: they must arrive as +
    // and %26, or the ampersand would start a new field.
    DC()->setUserId("u 7&x");
    // Holds the answer back so that the waiting state, hidden tooltip and open overlay, can be
    // examined.
    m_web->holdAnswers(true);
    m_web->addAnswer(kShopUrl, priceAnswer("<goldPrice>120</goldPrice>"));
    ItemTips* tips = open(kShopItem);
    EXPECT_FALSE(tips->isVisible());
    ASSERT_EQ(m_web->sent().size(), 1u);
    EXPECT_EQ(m_web->sent()[0].url, kShopUrl);
    EXPECT_TRUE(m_web->sent()[0].post);
    EXPECT_EQ(m_web->sent()[0].body, "uid=u+7%26x&productid=1");
    ASSERT_NE(Transferring::getTransferring(), nullptr);
    EXPECT_EQ(Transferring::getTransferring()->getParent(), m_screen)
        << "the overlay sits on the tooltip's parent";

    // Releasing makes the answer available; the frame after it hands the answer to the tooltip.
    m_web->releaseAll();
    frames(1);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(Transferring::getTransferring(), nullptr);
    EXPECT_TRUE(tips->getBuyButton()->isVisible());
    EXPECT_EQ(tips->getPrice()->getString(), "120");
    EXPECT_TRUE(showsFrame(tips->getPriceIcon(), "jinbi.png"));
    EXPECT_TRUE(m_log->contains("response code: 200"));
}

TEST_F(ItemTipsTest, FirstPriceThatIsNotZero) {
    struct Case {
        const char* prices;
        const char* text;
        const char* icon;
        float scale;
    };
    // A price of 0 and an empty element both count as no price and are passed over. Cash comes
    // before coupons and coupons before runestones. Cash is given in hundredths, so 199 reads
    // 1.99; the crystal icon alone is drawn at 0.6 of its size.
    const Case cases[] = {
        {"<goldPrice>0</goldPrice><diamendPrice>30</diamendPrice>", "30", "shuijing_B.png", 1},
        {"<cash>199</cash><coupon>5</coupon>", "1.99", "ui/commonui/xianjingtubiao.png", 1},
        {"<coupon>5</coupon><runestone>6</runestone>", "5", "n_longjing.png", 1},
        {"<runestone>6</runestone>", "6", "n_fushi.png", 1},
        {"<goldPrice/><crystal>8</crystal>", "8", "Icon/item/hechenshi_s.png", 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prices);
        // All cases ask the same address, so the web is renewed before each one queues its own
        // answer.
        freshWeb();
        ItemTips* tips = openWithPrices(c.prices);
        EXPECT_TRUE(tips->isVisible());
        EXPECT_EQ(tips->getPrice()->getString(), c.text);
        EXPECT_TRUE(showsFrame(tips->getPriceIcon(), c.icon));
        EXPECT_FLOAT_EQ(tips->getPriceIcon()->getScale(), c.scale);
        m_screen->removeChild(tips);
    }
}

TEST_F(ItemTipsTest, AllPricesZeroChangeNeitherTextNorIcon) {
    ItemTips* tips = openWithPrices("");
    EXPECT_TRUE(tips->isVisible());
    // The tooltip is shown even so: the answer had a product, just nothing to write as its price.
    EXPECT_EQ(tips->getPrice()->getString(), "");
}

TEST_F(ItemTipsTest, AnswerWithoutTableLeavesTheTooltipHiddenUntilATouch) {
    m_web->addAnswer(kShopUrl, "<ShopItem><Nothing/></ShopItem>");
    ItemTips* tips = open(kShopItem);
    // The touch below removes the tooltip from its parent; this reference keeps it valid for the
    // check after that.
    RefPtr<ItemTips> keep(tips);
    frames(1);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(Transferring::getTransferring(), nullptr);
    // The tooltip takes touches even while hidden. Without that it would stay on the screen
    // unseen, with no way to close it.
    tapAt(20, 20);
    EXPECT_EQ(tips->getParent(), nullptr);
    EXPECT_EQ(closes(), 1u);
}

TEST_F(ItemTipsTest, FailedPriceRequestShowsTheFailureBoxOnce) {
    m_web->addFailure(kShopUrl, "connection refused");
    ItemTips* tips = open(kShopItem);
    frames(1);
    EXPECT_TRUE(m_log->contains("response failed"));
    EXPECT_TRUE(m_log->contains("error buffer: connection refused"));
    std::vector<MessageBox2*> boxes = childrenOf<MessageBox2>(m_screen);
    // Exactly one box, so the failure is not reported by both the request and the tooltip.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getMessageLabel()->getString(), GameRes::resGetUIMessage("TransferringError1"));
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(ItemTipsTest, EveryCloseRaisesTheCloseEventOnce) {
    struct Case {
        const char* name;
        bool byButton;
    };
    // The two ways to close differ in sound, which is checked for the button only, but must raise
    // the same single event.
    for (const Case& c : {Case{"close button", true}, Case{"touch outside", false}}) {
        SCOPED_TRACE(c.name);
        m_raisedIds.clear();
        ItemTips* tips = open(kPlainItem);
        takeEffects();
        if (c.byButton) {
            tap(tips->getCloseButton());
            EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
        } else {
            tapAt(20, 20);
        }
        EXPECT_TRUE(childrenOf<ItemTips>(m_screen).empty());
        EXPECT_EQ(closes(), 1u);
        // The same touch again, now with nothing there: a tooltip still registered for touches
        // would raise a second event.
        tapAt(20, 20);
        EXPECT_EQ(closes(), 1u) << "a closed tooltip takes no more touches";
    }
}

TEST_F(ItemTipsTest, BuyOpensThePurchasePopupAndCloses) {
    ItemTips* tips = openWithPrices("<diamendPrice>30</diamendPrice>");
    tap(tips->getBuyButton());
    std::vector<ShopItemCheck*> purchases = childrenOf<ShopItemCheck>(m_screen);
    ASSERT_EQ(purchases.size(), 1u);
    // The purchase popup takes over the place that open() gave the tooltip.
    EXPECT_EQ(purchases[0]->getPosition(), Point(480, 320));
    // The product is carried over from the price answer, so the purchase popup has the name, the
    // 30 diamonds and the limit of 3 from there.
    const ShopProduct& product = purchases[0]->getProduct();
    EXPECT_EQ(product.productId, 1);
    EXPECT_EQ(product.name, "Potion");
    EXPECT_EQ(product.diamond, 30);
    EXPECT_EQ(product.limit, 3);
    EXPECT_EQ(product.itemId, 1);
    EXPECT_TRUE(purchases[0]->isVisible());
    EXPECT_TRUE(childrenOf<ItemTips>(m_screen).empty());
    EXPECT_EQ(closes(), 1u);
}

TEST_F(ItemTipsTest, GotoTravelsOnlyToAReachedLevel) {
    // Item 2 drops at map 10103: difficulty 1, scene 1, level 3.
    struct Case {
        const char* name;
        int finished;
        bool travels;
    };
    // A level counts as reached up to one past the last finished. After 10101 the next is 10102,
    // so 10103 is refused; after 10102 it is the next level and opens; 10205 lies in a later
    // scene, so all of scene 1 is open.
    const Case cases[] = {
        {"nothing finished: the scene is beyond", 0, false},
        {"two levels beyond the last finished", 10101, false},
        {"one level beyond the last finished", 10102, true},
        {"a later scene finished", 10205, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInLog::reset();
        progress(1, c.finished);
        // Progress is kept in two places, the scripted logic and the client's own scene record.
        // Both get the same number so that they cannot disagree during the travel.
        DC()->getSceneRecord().m_normalFinished = c.finished;
        // A plain layer, because from the level selection or the result view the button would only
        // close the tooltip.
        showScreen(Layer::create());
        ItemTips* tips = open(kDroppedItem);
        ASSERT_EQ(tips->getGotoMapId(), 10103);
        tap(tips->getGotoButton());
        if (c.travels) {
            ASSERT_EQ(m_web->sent().size(), 1u);
            // The leave request goes out with the tap, before the frame in which the new scene
            // takes over.
            EXPECT_EQ(m_web->sent()[0].url, kLeaveUrl);
            EXPECT_EQ(m_web->sent()[0].body, "uid=u7");
            frames(1);
            Scene* running = Director::getInstance()->getRunningScene();
            // m_scene is still the scene the tooltip was opened on, so a different running scene
            // means the travel took place.
            ASSERT_NE(running, m_scene);
            ASSERT_EQ(running->getChildrenCount(), 1u);
            auto* levels = dynamic_cast<LevelSelectScene*>(running->getChildren()[0]);
            // The new scene must hold the level selection and nothing else, already set to the
            // item's own difficulty, scene and level.
            ASSERT_TRUE(levels);
            EXPECT_EQ(levels->getDifficulty(), 1);
            EXPECT_EQ(levels->getScene(), 1);
            EXPECT_EQ(levels->getSelectedLevel(), 3);
            EXPECT_EQ(DC()->m_scene, 1);
            EXPECT_EQ(DC()->m_difficulty, 1);
            EXPECT_EQ(closes(), 0u) << "the tooltip goes with the old scene";
            frames(1);
        } else {
            std::vector<MessageBox2*> boxes = childrenOf<MessageBox2>(m_screen);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0]->getMessageLabel()->getString(), GameRes::resGetUIMessage("EnterMapError4"));
            EXPECT_EQ(tips->getParent(), m_screen) << "the tooltip stays";
            EXPECT_TRUE(m_web->sent().empty());
        }
        // Clears the requests and events of this case, since the next one expects an exact number
        // of them.
        freshWeb();
        m_raisedIds.clear();
    }
}

TEST_F(ItemTipsTest, GotoWithoutALevelOrFromTheLevelScreensOnlyCloses) {
    // Far enough for level 10103 to be reachable, so the rows that name the dropped item stay put
    // because of the screen they start from and not for want of progress.
    progress(1, 10110);
    struct Case {
        const char* name;
        int item;
        // A function that makes the screen, not the screen itself, so each one is created only
        // when its case runs. The casts give the lambdas the common return type that this pointer
        // needs.
        Layer* (*screen)();
    };
    const Case cases[] = {
        {"no goto level", kPlainItem, [] { return Layer::create(); }},
        {"from the level selection", kDroppedItem,
         [] { return static_cast<Layer*>(LevelSelectScene::create()); }},
        {"from the result view", kDroppedItem, [] { return static_cast<Layer*>(RewardView::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_raisedIds.clear();
        showScreen(c.screen());
        ItemTips* tips = open(c.item);
        tap(tips->getGotoButton());
        EXPECT_TRUE(childrenOf<ItemTips>(m_screen).empty());
        EXPECT_EQ(closes(), 1u);
        // A scene change would take effect in this frame, so without it the next check could pass
        // too early.
        frames(1);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), m_scene) << "no travel";
        EXPECT_TRUE(m_web->sent().empty());
    }
}

TEST_F(ItemTipsTest, QualityByStar) {
    struct Case {
        int star;
        Color3B colour;
        bool glow;
    };
    // The name's colour follows the star from 1 to 5, and the glow appears from 2 on. Star 0 lies
    // outside that range: white name and no glow.
    const Case cases[] = {{1, {255, 255, 255}, false}, {2, {0, 255, 0}, true},   {3, {28, 134, 238}, true},
                          {4, {164, 0, 200}, true},    {5, {255, 127, 0}, true}, {0, {255, 255, 255}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        // Changes the entry in the loaded table, where the item has 3 stars, and has to come
        // before open(), which reads the star.
        GameRes::resFindItemData(kPlainItem)->SetAttribute("star", c.star);
        ItemTips* tips = open(kPlainItem);
        EXPECT_EQ(tips->getNameLabel()->getColor(), c.colour);
        EXPECT_EQ(tips->getGlow()->isVisible(), c.glow) << "star 0 keeps the glow as laid out";
        // Removed directly and not through its close button, so that one tooltip at a time is on
        // the screen.
        m_screen->removeChild(tips);
    }
}

}  // namespace
