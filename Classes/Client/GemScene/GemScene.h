/*
 * Declares a layer that a layout file fills and that drives itself through callbacks. Load() reads
 * the layout; the reader then hands nodes to assignMember and asks resolveControlSelector for the
 * button handlers. A tap on a list row arrives in selectGemSingle, and the id it chose is the
 * state the rest of the screen can ask for through getSelectedId. Web answers come back to the
 * private methods that take a WebAnswer, apart from the button handlers, which take the sender.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Client/EquipmentScene/RemedyList.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// Pointers, references and smart pointers are all this header needs of these types. A source file
// that calls through getView() or getMaterialTile() must include the full header itself.
class GemMaterials;
class TiXmlElement;
class GemView;
class Role;
class WebAnswer;

namespace engine {
class Scene;
}

// The crafting screen: every item with a material recipe in a list, the
// chosen one's picture, texts, price and materials, the craft button, and
// the remedy that buys the missing materials for diamonds.
class GemScene : public engine::Layer,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    // Size of m_gemMaterials, so valid tile indexes run from 0 to 5.
    static constexpr int kMaterialTiles = 6;
    static constexpr int kFirstShownItem = 1001;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kCraftSound = "soundeff/soundeff_0016.mp3";
    static constexpr const char* kPurchaseSound = "soundeff/soundeff_0010.mp3";
    static const engine::Point kPopupCentre;

    static GemScene* create();
    // Registers the screen's classes and reads the layout "Gem".
    static GemScene* Load();
    static engine::Scene* scene();
    // The quality frame of star 1 to 5.
    static std::string qualityFrame(int star);

    // A list row calls this with its own item id and an empty guid.
    void selectGemSingle(int id, const std::string& guid);
    void setGoldAndDiamond();
    void setGems();
    void setSelectGemSingleVisible(bool visible);
    void calcRemedy(int productId, int missing, int itemIndex);
    void getProductData(int productId);
    void onMessageRemedy();
    void onBuyShopItem(int productId, int num);
    void onMessageGotoDiamond();
    void removeChildCallBack(engine::Node* node, void* data);

    int getSelectedId() const { return m_selectedId; }
    // Read straight from m_remedy, so there is no second copy of the price to keep in step.
    std::int64_t getRemedyPrice() const { return m_remedy.diamonds(); }
    GemView* getView() const { return m_view.get(); }
    engine::ScrollView* getScrollView() const { return m_gemScrollView.get(); }
    // The index goes into the array unchecked; the caller must keep it below kMaterialTiles.
    GemMaterials* getMaterialTile(int index) const { return m_gemMaterials[index].get(); }
    engine::Node* getMember(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void keyBackClicked() override;

    void onClose(engine::Ref* sender);
    void onMix(engine::Ref* sender);
    void onRemedy(engine::Ref* sender);

protected:
    GemScene() = default;

private:
    std::shared_ptr<Role> hero() const;
    void startRemedyList();
    void onProductDataResult(int list, WebAnswer& answer);
    void onBuyShopItemResult(WebAnswer& answer, bool currentList);
    void onMixResult(WebAnswer& answer);
    // Applies the balances and the bag of a purchase or craft answer.
    static void applyBalances(Role& role, const TiXmlElement* root);

    // 0 until an item is chosen; the list rows likewise treat id 0 as no item.
    int m_selectedId = 0;
    // Only diamonds: the crafting screen reads no gold price.
    RemedyList m_remedy{false};
    int m_purchasesOutstanding = 0;

    // These references count as owners, so a bound node outlives its removal from the tree for as
    // long as the screen holds it. Each is empty until it is bound, and the getters then return
    // null.
    engine::RefPtr<engine::ScrollView> m_gemScrollView;
    engine::RefPtr<GemView> m_view;
    engine::RefPtr<engine::LabelTTF> m_gemGold;
    engine::RefPtr<engine::LabelTTF> m_gemDiamond;
    engine::RefPtr<engine::Sprite> m_gemIcon;
    engine::RefPtr<engine::Sprite> m_gemIconFrame;
    engine::RefPtr<engine::Sprite> m_gemIconColor;
    engine::RefPtr<engine::LabelBMFont> m_gemName;
    engine::RefPtr<engine::LabelTTF> m_gemIntro;
    engine::RefPtr<engine::LabelBMFont> m_gemCost;
    engine::RefPtr<GemMaterials> m_gemMaterials[kMaterialTiles];
    engine::RefPtr<engine::LabelBMFont> m_labBMGem1;
    engine::RefPtr<engine::ControlButton> m_btnGem1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnGem1;
    engine::RefPtr<engine::ControlButton> m_btnGem2;
    engine::RefPtr<engine::Sprite> m_sprBtnGem1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnGem2;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnGem3;
};

// Ties GemScene to the plain layer loader, so a layout can build this class as a layer. Each call
// of loader() creates a new object.
class GemSceneLoader : public engine::NodeLoaderFor<GemScene, engine::LayerLoader> {
public:
    static GemSceneLoader* loader() { return engine::create<GemSceneLoader>(); }
};
