#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class EV_UpdateDiamend;
class ShopItem;
class ShopItemCheck;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Scene;
}

// The shop, from the layout "Shop": five product tabs listed in pages of
// six tiles, the purchase popup the tiles open, a refresh of the random
// offers on tabs 4 and 5, the VIP page and the first-purchase popup. It
// shows the player's gold, diamonds and the tab's third currency, and
// keeps the purchase counts the server reports, against which limits are
// tested. Every page or tab change asks the server for the list again.
//
// The tab and page outlive the screen; only closing resets them, so a shop
// left another way opens again where it was.
class ShopScene : public engine::Layer,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTabs = 5;
    static constexpr int kTilesPerPage = 6;
    static constexpr int kTouchPriority = 10;
    // A move shorter than this on both axes is no swipe.
    static constexpr int kSwipeStep = 4;
    static constexpr int kSwipeSlant = 3;
    static constexpr int kRefreshItem = 91;
    static constexpr int kRefreshPrice = 10;
    static constexpr int kUnselectedOpacity = 120;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";

    static ShopScene* create();
    // Registers the shop's classes and reads the layout "Shop".
    static ShopScene* Load();
    // A new scene holding a new shop, for pushing or replacing.
    static engine::Scene* scene();

    static void setDisplayType(int tab) { s_displayType = tab; }
    static void setPage(int page) { s_page = page; }
    static int getDisplayType() { return s_displayType; }
    static int getPage() { return s_page; }
    // Tests: tab 1, page 1.
    static void reset();

    // Asks for the list of the shown tab and page.
    void setShopItemDisplay();
    void setMoney();
    void selectShopItem(int productId, const std::string& productName, int goldPrice, int diamondPrice,
                        int cash, int couponPrice, int runestonePrice, int crystalPrice, int limit,
                        int itemId);
    int getShopMaxPage() const;
    // 0 for a product never bought.
    int getPurchaseCount(int productId) const;
    // The counts named from the "ShopLimit" entry on; others keep theirs.
    void setPurchaseCounts(const TiXmlElement* root);
    // All counts replaced by the entries of the document.
    void replacePurchaseCounts(const TiXmlElement* root);
    int getRowCount() const { return m_rowCount; }

    void getShopItemListResult(WebAnswer& answer);
    void refreshRandomItemResult(WebAnswer& answer);
    // The refresh box's OK.
    void refreshRandomItem();

    // Tile 1 to 6.
    ShopItem* getTile(int tile) const { return m_shopItem[static_cast<size_t>(tile - 1)].get(); }
    ShopItemCheck* getPurchasePopup() const { return m_shopItemCheck.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::LabelTTF* getCouponLabel() const { return m_labCoupon.get(); }
    engine::Sprite* getCouponIcon() const { return m_sprCoupon.get(); }
    engine::LabelBMFont* getTitle() const { return m_lbbmTitle.get(); }
    // Tab 1 to 5.
    engine::MenuItemImage* getTabItem(int tab) const { return m_mii[static_cast<size_t>(tab - 1)].get(); }
    engine::LabelBMFont* getTabCaption(int tab) const { return m_lbmMii[static_cast<size_t>(tab - 1)].get(); }
    engine::LabelBMFont* getRefreshTitle() const { return m_titleRefresh.get(); }
    engine::ControlButton* getRefreshButton() const { return m_btnRefresh.get(); }
    engine::ControlButton* getLeftButton() const { return m_btnLeft.get(); }
    engine::ControlButton* getRightButton() const { return m_btnRight.get(); }
    engine::ControlButton* getVipButton() const { return m_btnVipView.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::ControlButton* getFirstRechargeButton() const { return m_btnShopFirstRecharge.get(); }

    bool init() override;
    ~ShopScene() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void keyBackClicked() override;

    void onClose(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onShopVipView(engine::Ref* sender);
    void onFirstRechargeView(engine::Ref* sender);
    void onRefresh(engine::Ref* sender);
    void onSelectDisplay(engine::Ref* sender);
    void onUpdateDiamend(EV_UpdateDiamend* event);

protected:
    ShopScene() = default;

private:
    void setMenuState();
    void setNextPageBtn();
    void setPageDisplay(const TiXmlElement* rows, int from, int to, int start);
    void turnLeft();
    void turnRight();
    // The list answer's rows laid out; false when it was unreadable.
    bool showList(WebAnswer& answer);
    void bindDiamonds(bool install);

    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::LabelTTF> m_labCoupon;
    engine::RefPtr<engine::Sprite> m_sprCoupon;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelBMFont> m_lbbmVipView;
    engine::RefPtr<engine::ControlButton> m_btnVipView;
    std::array<engine::RefPtr<engine::MenuItemImage>, kTabs> m_mii;
    std::array<engine::RefPtr<engine::LabelBMFont>, kTabs> m_lbmMii;
    engine::RefPtr<engine::LabelBMFont> m_titleRefresh;
    engine::RefPtr<engine::ControlButton> m_btnRefresh;
    engine::RefPtr<engine::ControlButton> m_btnLeft;
    engine::RefPtr<engine::ControlButton> m_btnRight;
    engine::RefPtr<engine::ControlButton> m_btnShopFirstRecharge;
    engine::RefPtr<engine::Sprite> m_sprVipBack;
    engine::RefPtr<engine::Sprite> m_sprVip;
    engine::RefPtr<engine::Sprite> m_sprVipRank;
    std::array<engine::RefPtr<ShopItem>, kTilesPerPage> m_shopItem;
    engine::RefPtr<ShopItemCheck> m_shopItemCheck;
    // Kept for the tests' taps.
    engine::RefPtr<engine::ControlButton> m_btnClose;

    std::map<int, int> m_purchaseCounts;
    int m_rowCount = 0;
    // One page per touch, however far it is dragged.
    bool m_swipeTurned = false;

    static int s_displayType;
    static int s_page;
};

// Registered under "ShopScene" by Load().
class ShopSceneLoader : public engine::NodeLoaderFor<ShopScene, engine::LayerLoader> {
public:
    static ShopSceneLoader* loader() { return engine::create<ShopSceneLoader>(); }
};
