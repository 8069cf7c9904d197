#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class WebAnswer;

namespace engine {
class Scene;
}

// The VIP page: the player's balances, the VIP rank the VIP record reaches
// with a bar towards the next rank, and the benefits of one level at a
// time, browsable from 1 to 5. Shown, it asks the game server for the
// record, which only ever rises here. The class also keeps the process-wide
// VIP record that the client logic sets and other screens read.
class ShopVipPage : public engine::Layer,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 5;
    static constexpr const char* kBarFrame = "jm_dutiaotiao.png";

    static ShopVipPage* create();
    // Registers the page's and its list's loaders and reads the layout "ShopVip".
    static ShopVipPage* Load();
    static engine::Scene* scene();

    static int getVipRecord() { return s_vipRecord; }
    static void setVipRecord(int points) { s_vipRecord = points; }
    // Tests: 0 points.
    static void reset() { s_vipRecord = 0; }

    // The rank reached, the bar towards the next level and that level's panel.
    void updateVip();
    // The shown level's benefits.
    void updateVipPage();
    void getVipRecordResult(WebAnswer& answer);

    int getShownLevel() const { return m_shownLevel; }
    engine::ProgressTimer* getBar() const { return m_bar.get(); }
    engine::LabelBMFont* getTitle() const { return m_lbbmTitle.get(); }
    engine::LabelTTF* getEnergyLabel() const { return m_labEnergy.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::Sprite* getRankSprite() const { return m_sprVipRank.get(); }
    engine::Sprite* getBarFrame() const { return m_shopVipLevel.get(); }
    engine::LabelBMFont* getValueLabel() const { return m_shopVipLevelValue.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbbmVip.get(); }
    engine::LabelBMFont* getNeedLabel() const { return m_lbbmNeed.get(); }
    engine::LabelTTF* getDetails(int index) const;
    engine::Sprite* getDoneMark() const { return m_sprDone.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void keyBackClicked() override;

    void onClose(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);

protected:
    ShopVipPage() = default;

private:
    void createBar();
    void showBalances();
    void requestVipRecord();

    engine::RefPtr<engine::LabelTTF> m_labEnergy;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::Sprite> m_sprVipRank;
    engine::RefPtr<engine::Sprite> m_shopVipLevel;
    engine::RefPtr<engine::LabelBMFont> m_shopVipLevelValue;
    engine::RefPtr<engine::LabelBMFont> m_lbbmVip;
    engine::RefPtr<engine::LabelBMFont> m_lbbmNeed;
    engine::RefPtr<engine::LabelTTF> m_labDetails1;
    engine::RefPtr<engine::LabelTTF> m_labDetails2;
    engine::RefPtr<engine::LabelTTF> m_labDetails3;
    engine::RefPtr<engine::Sprite> m_sprDone;

    int m_shownLevel = 0;
    engine::RefPtr<engine::ProgressTimer> m_bar;

    static int s_vipRecord;
};

// Creates the page where a layout names the class "ShopVip".
class ShopVipPageLoader : public engine::NodeLoaderFor<ShopVipPage, engine::LayerLoader> {
public:
    static ShopVipPageLoader* loader() { return engine::create<ShopVipPageLoader>(); }
};
