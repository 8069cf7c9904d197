#pragma once

#include <array>
#include <memory>
#include <string>

#include "Client/ItemScene/ItemBuySlotCheck.h"
#include "Client/ItemScene/ItemSingle.h"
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

class ItemManager;
class Role;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Scene;
}

// The item bag, from the layout "Item": the player's ordinary items on five
// pages of twenty places (the gems the bag also holds are not listed), the
// places not bought yet locked, and a detail panel for the tapped item with
// the operations that apply to it: sell, use, go to the level that drops
// it, open a box, extract, reset or identify a gem. When the bag holds more
// items than places, leaving it (closing, going to a level or to the shop)
// first asks to throw the surplus away.
//
// The count of unlocked places and the page outlive the screen; every
// screen that hands out items reads the count. Answers that arrive after
// the screen left the stage still update the player's records, but change
// no scene.
class ItemScene : public engine::Layer,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kInitialSlots = 20;
    static constexpr int kMaxSlots = 100;
    static constexpr int kPages = 5;
    static constexpr int kTilesPerPage = 20;
    // Ordinary items whose table entry says what using them gives, in the
    // order that picks the notice after a use.
    static constexpr int kAddValues = 8;
    static constexpr int kBoxReward = 7;
    static constexpr int kBaseCards = 50;
    static constexpr int kGemPlaces = 60;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kCoinsSound = "soundeff/soundeff_0017.mp3";
    static constexpr const char* kDitchedSound = "soundeff/soundeff_0018.mp3";
    static constexpr const char* kUsedSound = "soundeff/soundeff_0019.mp3";
    static constexpr const char* kSlotsBoughtSound = "soundeff/soundeff_0010.mp3";
    static constexpr const char* kGemResetSound = "soundeff/soundeff_0016.mp3";
    static constexpr const char* kGemResetEffect = "effect/upgradeEquipment.plist";

    // The item shown in the detail panel, with its item-table values.
    struct Selection {
        int index = 0;
        // Empty for a stackable item.
        std::string guid;
        int count = 0;
        int price = 0;
        int forsale = 0;
        int star = 0;
        // A map id; 0 for none.
        int go = 0;
        // "addenergy", "addbag", "addReap", "addOffLinePvP", "addSkillSlot",
        // "addRunestone", "addCardBag", "addQuickBattleDay".
        std::array<int, kAddValues> adds{};
        std::string icon;
        std::string name;
        std::string intro;
        std::string howToGet;
        // The entry lists "rewards": a box.
        bool boxed = false;

        // The item-table entry's values for one bag entry.
        static Selection fromTable(const TiXmlElement* item, int index, const std::string& guid, int count);
        bool usable() const;
    };

    static ItemScene* create();
    // Registers the bag's classes and reads the layout "Item".
    static ItemScene* Load();
    // A new scene holding the bag, for pushing.
    static engine::Scene* scene();

    static int getItemAvailableSlot() { return s_itemAvailableSlot; }
    // Raises the count of unlocked places; a smaller value leaves it.
    static void setItemAvailableSlot(int slots);
    // The count a purchase or a use answered, lower or not, at most 100.
    static void storeItemAvailableSlot(int slots);
    static int getPage() { return s_page; }
    // Tests: 20 places, page 1.
    static void reset();
    // Diamonds to reset gem 1001 to 1005; 0 for any other index.
    static int gemResetPrice(int gemIndex);

    void setItemDisplay();
    void setPageDisplay(int first, int end);
    void showRemainItems();
    void selectItemSingle(const Selection& selection);
    void setSelectItemSingleVisible(bool visible);
    void setItemSingleLockDisplay(bool marked);
    // The role's coupons, gold and diamonds (the arguments are not used).
    void setMoney(int ignored = 0, int alsoIgnored = 0);
    // Asks to throw the surplus away before leaving; false when the bag
    // fits its places.
    bool checkRemainItems();

    // A locked tile's tap: marks the places up to it and opens the purchase.
    void onItemSlotBuy(int target);
    // The purchase up to the target place count (no busy overlay; the
    // popup's confirm waits for the answer).
    void buySlot(int target);

    // The OK of the "not enough diamonds" boxes: the shop, after the
    // surplus check.
    void onMessageOk2();
    void onItemGotoEx();
    // The boxes' opening after the room check; also the extraction's OK.
    void openItem();
    void onMessageExtract();
    void onItemResetOk();
    void sellItem();
    void ditchRemainItems();

    void sellItemResult(WebAnswer& answer);
    void onItemFuncResult(WebAnswer& answer);
    void ditchRemainItemsResult(WebAnswer& answer);
    void buySlotResult(WebAnswer& answer);
    void openItemResult(WebAnswer& answer);
    void onItemResetOkResult(WebAnswer& answer);

    const Selection& getSelection() const { return m_selection; }
    bool isShopPending() const { return m_shopPending; }
    bool isGotoPending() const { return m_gotoPending; }
    // Place 1 to 20 of the page.
    ItemSingle* getTile(int tile) const { return m_ItemSingle[static_cast<size_t>(tile - 1)].get(); }
    ItemBuySlotCheck* getBuySlotCheck() const { return m_itemBuySlotCheck.get(); }
    engine::LabelBMFont* getPageLabel() const { return m_labBMItemPageCount.get(); }
    engine::LabelBMFont* getRemainLabel() const { return m_ItemRemain.get(); }
    engine::LabelBMFont* getTitle() const { return m_lbbmTitle.get(); }
    engine::LabelTTF* getCouponLabel() const { return m_labCoupon.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::Sprite* getItemIcon() const { return m_ItemIcon.get(); }
    engine::Sprite* getItemGlow() const { return m_ItemIconColor.get(); }
    engine::LabelBMFont* getItemName() const { return m_ItemName.get(); }
    engine::LabelBMFont* getPriceLine() const { return m_lbbmPrice.get(); }
    engine::LabelBMFont* getSumCaption() const { return m_ItemSumLBBM.get(); }
    engine::LabelBMFont* getSum() const { return m_ItemSum.get(); }
    engine::Sprite* getSumIcon() const { return m_ItemSumIcon.get(); }
    engine::LabelTTF* getIntro() const { return m_ItemIntro.get(); }
    engine::LabelTTF* getHowToGet() const { return m_ItemHowToGet.get(); }
    engine::ControlButton* getSellButton() const { return m_ItemSell.get(); }
    engine::ControlButton* getOpenButton() const { return m_ItemOpen.get(); }
    engine::ControlButton* getGotoButton() const { return m_ItemGoto.get(); }
    engine::ControlButton* getUseButton() const { return m_ItemFunc.get(); }
    engine::ControlButton* getResetButton() const { return m_ItemReset.get(); }
    engine::LabelBMFont* getResetCaption() const { return m_labBMItemReset.get(); }
    engine::ControlButton* getExtractButton() const { return m_btnExtract.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::ControlButton* getPageLeftButton() const { return m_btnPageLeft.get(); }
    engine::ControlButton* getPageRightButton() const { return m_btnPageRight.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;
    void keyBackClicked() override;

    void onClose(engine::Ref* sender);
    void onItemPageLeft(engine::Ref* sender);
    void onItemPageRight(engine::Ref* sender);
    void onItemSell(engine::Ref* sender);
    void onItemOpen(engine::Ref* sender);
    void onItemGoto(engine::Ref* sender);
    void onItemFunc(engine::Ref* sender);
    void onItemReset(engine::Ref* sender);
    void onExtract(engine::Ref* sender);
    void onSelectBag(engine::Ref* sender);

protected:
    ItemScene() = default;

private:
    enum class Departure { Close, Goto, Shop };

    static std::shared_ptr<Role> localRole();
    static std::shared_ptr<ItemManager> bagItems();
    // An answer's value when it carries one: the child is there and its
    // text is a number. Values an answer leaves out keep theirs.
    static bool answered(const TiXmlElement* result, const char* name, int& value);
    // An answer's result element and its "result" code; null when the
    // answer was unreadable (its overlay then closed as failed), has
    // another root or names no result.
    static const TiXmlElement* resultOf(WebAnswer& answer, const char* rootName, int& code);
    // The bag rebuilt from the document in the child "item"; a missing or
    // unreadable document leaves it.
    static void fillBag(const TiXmlElement* result);

    bool onStage() const { return isRunning(); }
    // The surplus box for a departure; false when the bag fits.
    bool askDitch(Departure departure);
    void leave(Departure departure);
    void turnPage(int page);
    void showMessage(const std::string& text);
    void showDiamondsShort();
    // A gain text floating up from the screen's centre.
    void showNotice(const std::string& text);
    // The selected bag entry's gem effects as the intro's lines; false when
    // it has none.
    bool showGemEffects(const std::string& guid, int index);

    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelTTF> m_labCoupon;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemPageCount;
    std::array<engine::RefPtr<ItemSingle>, kTilesPerPage> m_ItemSingle;
    engine::RefPtr<engine::Sprite> m_ItemIcon;
    engine::RefPtr<engine::Sprite> m_ItemIconColor;
    engine::RefPtr<engine::LabelBMFont> m_ItemName;
    engine::RefPtr<engine::LabelBMFont> m_lbbmPrice;
    engine::RefPtr<engine::LabelBMFont> m_ItemSumLBBM;
    engine::RefPtr<engine::LabelBMFont> m_ItemSum;
    engine::RefPtr<engine::Sprite> m_ItemSumIcon;
    engine::RefPtr<engine::LabelTTF> m_ItemIntro;
    engine::RefPtr<engine::LabelTTF> m_ItemHowToGet;
    engine::RefPtr<engine::ControlButton> m_ItemSell;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnItemSell;
    engine::RefPtr<engine::ControlButton> m_ItemOpen;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemOpen;
    engine::RefPtr<engine::ControlButton> m_ItemGoto;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemGoto;
    engine::RefPtr<engine::ControlButton> m_ItemFunc;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemFunc;
    engine::RefPtr<engine::ControlButton> m_ItemReset;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemReset;
    engine::RefPtr<engine::ControlButton> m_btnExtract;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExtract;
    engine::RefPtr<engine::LabelBMFont> m_ItemRemain;
    engine::RefPtr<engine::MenuItemImage> m_menuItemBag1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmBag1;
    engine::RefPtr<engine::LabelBMFont> m_labBMItem1;
    engine::RefPtr<engine::LabelBMFont> m_labBMItem2;
    engine::RefPtr<ItemBuySlotCheck> m_itemBuySlotCheck;
    // The close and page buttons, kept for the tests' taps.
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnPageLeft;
    engine::RefPtr<engine::ControlButton> m_btnPageRight;

    Selection m_selection;
    bool m_shopPending = false;
    bool m_gotoPending = false;

    static int s_itemAvailableSlot;
    static int s_page;
};

// Registered under "ItemScene" by Load().
class ItemSceneLoader : public engine::NodeLoaderFor<ItemScene, engine::LayerLoader> {
public:
    static ItemSceneLoader* loader() { return engine::create<ItemSceneLoader>(); }
};
