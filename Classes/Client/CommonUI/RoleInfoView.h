#pragma once

#include <memory>
#include <string>

#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class EV_ReceiveRoleData;
class EV_UpdateDiamend;
class Role;

// The player's bar at the top of the hub and the feature screens: level,
// name, experience and energy with their bars, diamonds, gold, VIP rank and
// portrait. It shows the local role when it enters the scene and again on
// every role-data notice; a diamond notice changes only the diamonds.
class RoleInfoView : public engine::Sprite, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr int kEnergyCap = 100;
    static constexpr const char* kEnergyBar = "dt_touxiangjy.png";
    static constexpr const char* kExperienceBar = "dt_touxiangen.png";

    static RoleInfoView* create();
    static RoleInfoView* Load();

    virtual void updateRoleInfo(std::shared_ptr<Role> role);
    void onGetUserData(EV_ReceiveRoleData* event);
    void onUpdateDiamond(EV_UpdateDiamend* event);

    engine::ProgressTimer* getExperienceBar() const { return m_experienceBar.get(); }
    engine::ProgressTimer* getEnergyBar() const { return m_energyBar.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lvQuan.get(); }
    engine::LabelTTF* getNameLabel() const { return m_name.get(); }
    engine::LabelTTF* getExperienceLabel() const { return m_labXp.get(); }
    engine::LabelTTF* getEnergyLabel() const { return m_labEng.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_diamend.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_gold.get(); }
    engine::Sprite* getVipRank() const { return m_sprVipRank.get(); }
    engine::Sprite* getHead() const { return m_head.get(); }

    ~RoleInfoView() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;

protected:
    RoleInfoView() = default;

private:
    void listen(bool install);
    // A bar filling from the left inside its holder.
    static engine::ProgressTimer* addBar(engine::Sprite* holder, const char* picture);

    engine::RefPtr<engine::LabelBMFont> m_lvQuan;
    engine::RefPtr<engine::LabelTTF> m_name;
    engine::RefPtr<engine::LabelTTF> m_labXp;
    engine::RefPtr<engine::LabelTTF> m_labEng;
    engine::RefPtr<engine::LabelTTF> m_diamend;
    engine::RefPtr<engine::LabelTTF> m_gold;
    engine::RefPtr<engine::Sprite> m_sprVip;
    engine::RefPtr<engine::Sprite> m_sprVipRank;
    engine::RefPtr<engine::Sprite> m_head;
    engine::RefPtr<engine::Sprite> m_ExpBar;
    engine::RefPtr<engine::Sprite> m_engBar;

    engine::RefPtr<engine::ProgressTimer> m_experienceBar;
    engine::RefPtr<engine::ProgressTimer> m_energyBar;
    bool m_listening = false;
};
