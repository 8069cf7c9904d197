#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class LootItem;
class WebAnswer;

namespace engine {
class Scene;
}

// The loot screen: up to three players whose cards are in training, any
// of whom the player may raid, with the player's balances, the price of a
// raid and the wait until the next one.
class LootScene : public engine::Layer,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kRows = 3;
    static constexpr int kBasePrice = 1000;
    static constexpr int kPricePerLevel = 200;
    // Raids are an hour apart.
    static constexpr int kWaitMinutes = 60;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static LootScene* create();
    // Registers the screen's loaders and reads the layout "Loot".
    static LootScene* load();
    static engine::Scene* scene();

    // The role's energy, gold and diamonds.
    void updateconsume();
    // Asks for the players that may be raided.
    void updateLoot();
    void getLootResult(WebAnswer& answer);

    // Rows 1 to 3.
    LootItem* getRow(int k) const { return m_rows[k - 1].get(); }
    engine::LabelTTF* getEnergyLabel() const { return m_labEnergy.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::LabelBMFont* getTitle() const { return m_lbbmTitle.get(); }
    engine::LabelBMFont* getPriceCaption() const { return m_lbbmCost.get(); }
    engine::LabelBMFont* getPriceLabel() const { return m_lbbmCost2.get(); }
    engine::LabelBMFont* getLootCountLabel() const { return m_lbbmLoot.get(); }
    engine::LabelBMFont* getWaitLabel() const { return m_lbbmLootTime.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void keyBackClicked() override;

    void onClose(engine::Ref* sender);

protected:
    LootScene() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labEnergy;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCost;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCost2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLoot;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLootTime;
    engine::RefPtr<LootItem> m_rows[kRows];
};

// Registered under "Loot" by load().
class LootSceneLoader : public engine::NodeLoaderFor<LootScene, engine::LayerLoader> {
public:
    static LootSceneLoader* loader() { return engine::create<LootSceneLoader>(); }
};
