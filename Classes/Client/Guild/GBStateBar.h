#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

class GuildBattleSceneData;

// The strength balance of one guild-battle scene, read from the layout
// "gbstateBar": the owner's bar filling from the left, the attackers' from
// the right, their numbers and a cursor where they meet.
class GBStateBar : public engine::Sprite, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr float kBarWidth = 290;
    static constexpr float kBarHeight = 20;
    static constexpr const char* kDefenderFrame = "jm_jingyantiaoz.png";
    static constexpr const char* kAttackerFrame = "jm_jingyantiao2.png";

    static GBStateBar* create();
    // Registers the loader and reads the layout.
    static GBStateBar* Load();

    // extraAttack and extraDefend: the strength about to be sent.
    void updateSceneState(const std::shared_ptr<GuildBattleSceneData>& scene, int extraAttack,
                          int extraDefend);

    engine::ProgressTimer* getDefenderBar() const { return m_defender.get(); }
    engine::ProgressTimer* getAttackerBar() const { return m_attacker.get(); }
    engine::LabelTTF* getLabBPL() const { return m_labBPL.get(); }
    engine::LabelTTF* getLabBPR() const { return m_labBPR.get(); }
    engine::Sprite* getSpCurser() const { return m_spCurser.get(); }
    float getCurserStartX() const { return m_curserX; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    GBStateBar() = default;

private:
    engine::ProgressTimer* makeBar(const char* frame, const engine::Point& midpoint,
                                   const engine::Color3B& colour);

    engine::RefPtr<engine::Scale9Sprite> m_sp9Node;
    engine::RefPtr<engine::LabelTTF> m_labBPL;
    engine::RefPtr<engine::LabelTTF> m_labBPR;
    engine::RefPtr<engine::Sprite> m_spCurser;
    engine::RefPtr<engine::ProgressTimer> m_defender;
    engine::RefPtr<engine::ProgressTimer> m_attacker;
    float m_curserX = 0;
};
