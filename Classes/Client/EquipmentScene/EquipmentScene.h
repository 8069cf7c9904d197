#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/EquipmentScene/RemedyList.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class EquipmentGemEffect;
class TiXmlElement;
class EquipmentMaterials;
class Equipment;
class EV_ItemTipsClose;
class EV_UpdateDiamend;
class ItemTips;
class Role;
class WebAnswer;

namespace engine {
class Scene;
}

// The screen on which the player improves the hero's three equipment
// pieces (0 attack, 1 HP, 2 AP), one part at a time: the equipment tab
// raises the piece's level for gold and its grade with materials, and buys
// the missing materials for diamonds (the remedy); the gem tab and the gem
// crafting tab show the gem list, the sockets and the crafting panel.
class EquipmentScene : public engine::Layer,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kPartTabs = 3;
    static constexpr int kSmithingTiles = 4;
    static constexpr int kCraftingTiles = 6;
    static constexpr int kEquipmentTab = 3;
    static constexpr int kGemTab = 4;
    static constexpr int kCraftingTab = 5;
    static constexpr int kFirstCraftingGemTag = 6;
    static constexpr int kLastCraftingGemTag = 10;
    static constexpr int kLitCaption = 255;
    static constexpr int kDimCaption = 120;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kUpgradeSound = "soundeff/soundeff_0008.mp3";
    static constexpr const char* kPurchaseSound = "soundeff/soundeff_0010.mp3";
    // Where the screen's popups stand.
    static const engine::Point kPopupCentre;

    static EquipmentScene* create();
    // Registers the screen's classes and reads the layout "Equipment".
    static EquipmentScene* Load();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

    void switchEquipmentOrGem(int tab);
    // The whole screen again from the hero.
    void updateItemInfo();
    void setAllTipsClosed();
    void onShowEffect();
    void removeChildCallBack(engine::Node* node, void* data);
    // The floating text of the key with the upgrade particles at the point.
    void celebrate(const std::string& key, const engine::Point& at);

    void findAndShowEquipment(int part);
    void findAndShowNextLevelEquipment(int part);
    void setNextLevelEquipmenVisible(bool visible);

    void onUpgradeResult(WebAnswer& answer);
    void onSmithingResult(WebAnswer& answer);

    // The remedy: the missing materials of the shown smithing step, priced
    // by the shop and bought for diamonds.
    void calcRemedy(int productId, int missing, int itemIndex);
    void getProductData(int productId);
    void onMessageRemedy();
    void onBuyShopItem(int productId, int num);
    void onMessageGotoDiamond();

    void onUpdateDiamend(EV_UpdateDiamend* event);
    void onItemTipsClose(EV_ItemTipsClose* event);

    // The item tooltip a material tile opened; one held before goes.
    void setItemTips(ItemTips* tips);
    // Cleared when the popup closes itself.
    void releaseEffectPopup(EquipmentGemEffect* popup);

    int getShownPart() const { return m_shownPart; }
    int getShownTab() const { return m_shownTab; }
    std::int64_t getRemedyDiamond() const { return m_remedy.diamonds(); }
    std::int64_t getRemedyGold() const { return m_remedy.gold(); }
    ItemTips* getItemTips() const { return m_itemTips.get(); }
    EquipmentGemEffect* getEffectPopup() const { return m_effectPopup.get(); }
    EquipmentMaterials* getSmithingTile(int index) const { return m_equipmentMaterials[index].get(); }
    engine::MenuItem* getMenuItem(int tag) const;
    engine::LabelBMFont* getCaption(const std::string& member) const;
    engine::ControlButton* getButton(const std::string& member) const;
    engine::Node* getMember(const std::string& member) const;

    bool init() override;
    ~EquipmentScene() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);
    void onUpgrade(engine::Ref* sender);
    void onSmithing(engine::Ref* sender);
    void onRemedy(engine::Ref* sender);
    void onSelectEquipment(engine::Ref* sender);
    void onSelectEffect(engine::Ref* sender);
    void onShowEffectButton(engine::Ref* sender);

protected:
    EquipmentScene() = default;

private:
    std::shared_ptr<Role> hero() const;
    std::shared_ptr<Equipment> shownPiece() const;
    void sendPieceRequest(const char* method, void (EquipmentScene::*handler)(WebAnswer&));
    // The shared steps of both piece answers; null when nothing applies.
    TiXmlElement* pieceAnswer(WebAnswer& answer, const char* errorKeyBase);
    void startRemedyList();
    void onProductDataResult(int list, WebAnswer& answer);
    void onBuyShopItemResult(WebAnswer& answer);
    // The price and the enabled button once every listed price has come
    // and no purchase is out.
    void showRemedyPriceWhenReady();
    void showDiamondsShort();
    void installHandlers(bool install);
    void showGroup(const std::vector<engine::Node*>& group, bool visible);
    std::vector<engine::Node*> equipmentPanel() const;
    std::vector<engine::Node*> gemHeader() const;
    std::vector<engine::Node*> gemList() const;
    std::vector<engine::Node*> socketPanel() const;
    std::vector<engine::Node*> craftingPanel() const;
    bool anyPopupVisible() const;

    int m_shownPart = 1;
    int m_shownTab = kEquipmentTab;
    int m_craftingTabTag = kFirstCraftingGemTag;
    int m_craftingGem = 0;

    // The remedy list of the shown preview, started anew by every rebuild;
    // purchases are counted apart from it.
    RemedyList m_remedy;
    int m_purchasesOutstanding = 0;

    engine::RefPtr<ItemTips> m_itemTips;
    engine::RefPtr<EquipmentGemEffect> m_effectPopup;

    // Members bound by name: labels, sprites, buttons and menu items, each
    // under its layout name.
    std::map<std::string, engine::RefPtr<engine::LabelBMFont>> m_captions;
    std::map<std::string, engine::RefPtr<engine::LabelTTF>> m_texts;
    std::map<std::string, engine::RefPtr<engine::Sprite>> m_sprites;
    std::map<std::string, engine::RefPtr<engine::ControlButton>> m_buttons;
    engine::RefPtr<engine::MenuItem> m_menuItems[kLastCraftingGemTag + 1];
    engine::RefPtr<EquipmentMaterials> m_equipmentMaterials[kSmithingTiles];
    engine::RefPtr<EquipmentMaterials> m_equipmentGemMaterials[kCraftingTiles];
};

// Registered under "EquipmentScene" by Load().
class EquipmentSceneLoader : public engine::NodeLoaderFor<EquipmentScene, engine::LayerLoader> {
public:
    static EquipmentSceneLoader* loader() { return engine::create<EquipmentSceneLoader>(); }
};
