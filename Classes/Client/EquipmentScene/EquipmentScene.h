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
class EquipmentGemReplace;
class EquipmentGemSingle;
class EquipmentGems;
class EquipmentGemTips;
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
    static constexpr int kGemTiles = 20;
    static constexpr int kGemPages = 3;
    static constexpr int kSockets = 6;
    static constexpr int kFirstCraftingGem = 1001;
    static constexpr int kGemLimit = 60;
    static constexpr float kDragDistance = 15;
    static constexpr int kLitCaption = 255;
    static constexpr int kDimCaption = 120;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kUpgradeSound = "soundeff/soundeff_0008.mp3";
    static constexpr const char* kPurchaseSound = "soundeff/soundeff_0010.mp3";
    static constexpr const char* kDragSound = "soundeff/soundeff_0021.mp3";
    static constexpr const char* kCraftSound = "soundeff/soundeff_0016.mp3";
    // Where the screen's popups stand.
    static const engine::Point kPopupCentre;

    static EquipmentScene* create();
    // Registers the screen's classes and reads the layout "Equipment".
    static EquipmentScene* Load();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();
    // The gem page, 1 to 3, shared by every equipment screen of the process.
    static int getGemPage() { return s_gemPage; }
    // Tests: the page of a fresh start.
    static void reset() { s_gemPage = 1; }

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

    // The gem tab: sockets of the shown piece, the page of the bag's gems,
    // the drag from one to the other, and what the gem popups call.
    void findAndShowGems();
    void setEquipmentGemEffectViewAndSingle(int tab);
    void setGemSingleDisplay();
    void setSlotGemSelectedState(int slot, bool switchToGems);
    void switchEquipmentToGemFromClickGem();
    int getSlotGem(int n) const;
    std::string getSlotGemGUID(int n) const;
    void setEquipmentGemSingleUnselected(int);
    void resetGemEff();
    void checkTutorial();
    // The gem tips popup a tile opened; the one held before is dropped.
    void setGemTips(EquipmentGemTips* tips);
    // Cleared when that popup closes itself; a newer one stays.
    void releaseGemTips(EquipmentGemTips* tips);
    void releaseReplacePopup(EquipmentGemReplace* popup);

    // The crafting tab.
    void selectGem(int gemId, const std::string& gemGUID);
    void onGemCreateResult(WebAnswer& answer);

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
    EquipmentGemTips* getGemTips() const { return m_gemTips.get(); }
    EquipmentGemReplace* getReplacePopup() const { return m_replacePopup.get(); }
    EquipmentGemSingle* getDragPicture() const { return m_dragPicture.get(); }
    EquipmentGemSingle* getGemTile(int n) const {
        return n >= 1 && n <= kGemTiles ? m_gemSingles[n - 1].get() : nullptr;
    }
    EquipmentGems* getSocket(int n) const {
        return n >= 1 && n <= kSockets ? m_sockets[n - 1].get() : nullptr;
    }
    EquipmentMaterials* getCraftingTile(int index) const { return m_equipmentGemMaterials[index].get(); }
    int getCraftingGem() const { return m_craftingGem; }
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
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);
    void onUpgrade(engine::Ref* sender);
    void onSmithing(engine::Ref* sender);
    void onRemedy(engine::Ref* sender);
    void onSelectEquipment(engine::Ref* sender);
    void onSelectEffect(engine::Ref* sender);
    void onShowEffectButton(engine::Ref* sender);
    void onEquipmentGemPageLeft(engine::Ref* sender);
    void onEquipmentGemPageRight(engine::Ref* sender);
    void onSelectGem(engine::Ref* sender);
    void onGemCreate(engine::Ref* sender);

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
    void turnGemPage(int step);
    // The gem a drag starting at the point picks up: a shown tile's, else a
    // shown socket's.
    bool startDrag(const engine::Point& at);
    void dropDrag(const engine::Point& at);
    void removeDragPicture();
    // The first shown socket of the shown piece holding the GUID; 0 for
    // none and for an empty GUID, which a stackable gem has.
    int socketHolding(const std::string& guid) const;
    void openReplacePopup(int gemId, const std::string& gemGUID, int slot);

    static int s_gemPage;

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
    engine::RefPtr<EquipmentGemTips> m_gemTips;
    engine::RefPtr<EquipmentGemReplace> m_replacePopup;

    bool m_dragging = false;
    engine::Point m_touchStart;
    engine::RefPtr<EquipmentGemSingle> m_dragPicture;

    // Members bound by name: labels, sprites, buttons and menu items, each
    // under its layout name.
    std::map<std::string, engine::RefPtr<engine::LabelBMFont>> m_captions;
    std::map<std::string, engine::RefPtr<engine::LabelTTF>> m_texts;
    std::map<std::string, engine::RefPtr<engine::Sprite>> m_sprites;
    std::map<std::string, engine::RefPtr<engine::ControlButton>> m_buttons;
    engine::RefPtr<engine::MenuItem> m_menuItems[kLastCraftingGemTag + 1];
    engine::RefPtr<EquipmentMaterials> m_equipmentMaterials[kSmithingTiles];
    engine::RefPtr<EquipmentMaterials> m_equipmentGemMaterials[kCraftingTiles];
    engine::RefPtr<EquipmentGemSingle> m_gemSingles[kGemTiles];
    engine::RefPtr<EquipmentGems> m_sockets[kSockets];
};

// Registered under "EquipmentScene" by Load().
class EquipmentSceneLoader : public engine::NodeLoaderFor<EquipmentScene, engine::LayerLoader> {
public:
    static EquipmentSceneLoader* loader() { return engine::create<EquipmentSceneLoader>(); }
};
