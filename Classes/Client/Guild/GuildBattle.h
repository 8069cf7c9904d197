#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

#include "Client/Guild/GuildBattleData.h"

class CrystalStateNode;
class GuildBattleSceneData;
class OperationNotice;
class WebAnswer;

namespace engine {
class Scene;
}

// The guild-battle map, read from the layout "GuildBattle": the ten scenes
// as buttons with their owner, a state mark and a bubble while crystals
// wait there, the scene that scores double now and the next one, the rules
// and the way to the information popup. It owns the one battle state that
// the scene popup and the attendance page read through s_ins.
class GuildBattle : public engine::Layer,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kTag = 100;
    static constexpr int kScenes = 10;
    // Double scores five-fold at these hours.
    static constexpr int kCurrentFiveFoldHour = 21;
    static constexpr int kNextFiveFoldHour = 20;
    static constexpr const char* kBubbleFrame = "ui/commonui/duihuakuangxiao.png";
    static constexpr const char* kCrystalFrame = "Icon/item/hechenshi_s.png";
    static constexpr const char* kMarkerFrame = "3zs_VIPbaozha.png";
    static constexpr const char* kOwnedFrame = "lt_tbgonghui.png";
    static constexpr const char* kDefendingFrame = "ui/commonui/gangtang.png";
    static constexpr const char* kAttackedFrame = "n_gongbiao.png";
    static constexpr float kBubbleScale = 0.7f;
    static constexpr float kCrystalScale = 0.9f;
    static constexpr float kMarkerScale = 0.5f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kRise = 50;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kFadeRise = 30;
    static const engine::Point kBubbleOffset;
    static const engine::Point kMarkerOffset;
    static const engine::Point kPopupPosition;

    // The map last loaded; null once it is gone.
    static engine::WeakRef<GuildBattle> s_ins;

    static GuildBattle* create();
    // A new scene holding Load()'s map as its child tagged 100.
    static engine::Scene* scene();
    // Registers the loader and reads the layout.
    static GuildBattle* Load();

    // Redraws the map from the state.
    void updateGuildBattle();
    // Asks for the crystals waiting.
    void updateCrystalState();
    // Tells the server a scene's crystals are collected; credited once it
    // answered.
    void getCrystal(int scene, int count);

    const std::shared_ptr<GuildBattleData>& getState() const { return m_state; }
    const std::map<int, std::shared_ptr<CrystalStateNode>>& getCrystals() const { return m_crystals; }
    engine::ControlButton* getSceneButton(int scene) const { return m_scene[scene - 1].get(); }
    engine::Sprite* getStateMark(int scene) const { return m_spState[scene - 1].get(); }
    engine::LabelTTF* getNameLine(int scene) const { return m_labName[scene - 1].get(); }
    engine::LabelBMFont* getBpLeft(int scene) const { return m_bmlBpLeft[scene - 1].get(); }
    engine::Sprite* getBubble(int scene) const { return m_bubble[scene - 1].get(); }
    engine::Sprite* getMarker() const { return m_marker.get(); }
    engine::LabelBMFont* getMarkerLabel() const { return m_markerLabel.get(); }
    engine::LabelBMFont* getBmlDouble1() const { return m_bmlDouble1.get(); }
    engine::LabelBMFont* getBmlDouble2() const { return m_bmlDouble2.get(); }
    OperationNotice* getRules() const { return m_rules.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;

    void onClose(engine::Ref* sender);
    void onEnterScene(engine::Ref* sender);
    void onHelp(engine::Ref* sender);
    void onGuildBattleInfo(engine::Ref* sender);

    void updateCrystalStateResult(WebAnswer& answer);
    void onHelpResult(WebAnswer& answer);

protected:
    GuildBattle() = default;

private:
    void showDoubleScenes();
    void showScene(const GuildBattleSceneData& scene);
    void collect(int scene, CrystalStateNode& crystals);
    static std::string sceneName(int scene);

    engine::RefPtr<engine::LabelBMFont> m_bmlDouble1;
    engine::RefPtr<engine::LabelBMFont> m_bmlDouble2;
    engine::RefPtr<engine::ControlButton> m_scene[kScenes];
    engine::RefPtr<engine::LabelBMFont> m_bmlBpLeft[kScenes];
    engine::RefPtr<engine::Sprite> m_spState[kScenes];
    engine::RefPtr<engine::LabelTTF> m_labName[kScenes];
    engine::RefPtr<engine::Sprite> m_bubble[kScenes];
    engine::RefPtr<engine::Sprite> m_marker;
    engine::RefPtr<engine::LabelBMFont> m_markerLabel;
    engine::RefPtr<OperationNotice> m_rules;

    std::shared_ptr<GuildBattleData> m_state = std::make_shared<GuildBattleData>();
    std::map<int, std::shared_ptr<CrystalStateNode>> m_crystals;
};
