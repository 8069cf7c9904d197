#pragma once

#include <array>
#include <memory>
#include <string>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CultivateScene/CultivateActionData.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

// The result of a collected training: the role and up to four cards, each
// with its level and an experience bar run from the old value through its
// level-ups to the new one; a raided training also shows what the raid
// took, as a ghost bar under the real one and a lost line.
class CultivateReward : public engine::Touchable<engine::Sprite>,
                        public engine::SelectorResolver,
                        public engine::MemberAssigner,
                        public engine::NodeLoadedListener {
public:
    static constexpr int kPlaces = 4;
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;
    static constexpr int kRoleLevelCap = 50;
    static constexpr int kCardLevelCap = 50;
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulseScale = 1.5f;
    static constexpr float kSparkleEvery = 0.2f;
    static constexpr const char* kSparkle = "ui/commonui/sl_guangban.png";

    static CultivateReward* create();

    // Called before the role and the cards receive the gain, so the bars
    // start from the old values. cardText: a document of "Card" elements.
    void setCultivateReward(int userExp, int cardExp, int type, int beLoot, const std::string& cardText);
    // level x 10 x 2^(star - 1).
    static int getReqExp(int level, int star);
    void setExpPgsAct(CultivateActionData* action);
    void setExpPgsActCallBack(engine::Node* node, void* action);
    void setParticleAni();
    void removeChildCallBack(engine::Node* node, void* sprite);

    engine::LabelTTF* getRoleLevel() const { return m_lbmLv.get(); }
    engine::LabelTTF* getRoleExp() const { return m_lbmExp.get(); }
    engine::LabelTTF* getRoleLose() const { return m_lbmLose.get(); }
    engine::LabelTTF* getTypeLabel() const { return m_lbmType.get(); }
    engine::LabelTTF* getTypeMsg() const { return m_lbmTypeMsg.get(); }
    engine::Sprite* getBeLoot() const { return m_sprBeLoot.get(); }
    engine::Sprite* getBack() const { return m_sprBack.get(); }
    engine::ControlButton* getDoneButton() const { return m_btnDone.get(); }
    engine::ProgressTimer* getRoleBar() const { return m_roleBar.get(); }
    engine::ProgressTimer* getRoleGhost() const { return m_roleGhost.get(); }
    // Places 0 to 3.
    engine::LabelTTF* getCardLevel(int k) const { return m_placeLv[k].get(); }
    engine::LabelTTF* getCardExp(int k) const { return m_placeExp[k].get(); }
    engine::LabelTTF* getCardLose(int k) const { return m_placeLose[k].get(); }
    engine::Sprite* getCardHolder(int k) const { return m_placePos[k].get(); }
    engine::ProgressTimer* getCardBar(int k) const { return m_placeBar[k].get(); }
    engine::ProgressTimer* getCardGhost(int k) const { return m_placeGhost[k].get(); }
    // Animations still running.
    int runningBars() const;

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    CultivateReward() = default;

private:
    void onDone(engine::Ref* sender);
    void fillCard(int place, int slot, int cardExp, bool raided);
    void clearPlace(int place);
    void startBar(int gain, int exp, int level, int cap, int target);
    void endBar(CultivateActionData* action);
    engine::LabelTTF* expLabelOf(int target) const;
    engine::LabelTTF* levelLabelOf(int target) const;
    engine::ProgressTimer* barOf(int target) const;
    engine::ProgressTimer* ghostOf(int target) const;
    static int requirementOf(int target, int level);

    std::array<engine::RefPtr<engine::LabelTTF>, kPlaces> m_placeExp;
    std::array<engine::RefPtr<engine::LabelTTF>, kPlaces> m_placeLv;
    std::array<engine::RefPtr<engine::LabelTTF>, kPlaces> m_placeLose;
    std::array<engine::RefPtr<engine::Sprite>, kPlaces> m_placePos;
    std::array<engine::RefPtr<engine::Sprite>, kPlaces> m_placeExpBar;
    engine::RefPtr<engine::LabelTTF> m_lbmLv;
    engine::RefPtr<engine::LabelTTF> m_lbmExp;
    engine::RefPtr<engine::LabelTTF> m_lbmType;
    engine::RefPtr<engine::LabelTTF> m_lbmTypeMsg;
    engine::RefPtr<engine::LabelTTF> m_lbmDone;
    engine::RefPtr<engine::LabelTTF> m_lbmLose;
    engine::RefPtr<engine::Sprite> m_sprBack;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprExpBar;
    engine::RefPtr<engine::Sprite> m_sprBeLoot;
    engine::RefPtr<engine::ControlButton> m_btnDone;
    engine::RefPtr<engine::ProgressTimer> m_roleGhost;
    engine::RefPtr<engine::ProgressTimer> m_roleBar;
    std::array<engine::RefPtr<engine::ProgressTimer>, kPlaces> m_placeGhost;
    std::array<engine::RefPtr<engine::ProgressTimer>, kPlaces> m_placeBar;
    std::array<engine::RefPtr<CreatureCard>, kPlaces> m_placeCards;
    // The running animations by target + 1; an animation owns its entry
    // until it ends, and the popup frees what is left when it goes.
    std::array<std::unique_ptr<CultivateActionData>, kPlaces + 1> m_actions;
    float m_sparkleTimer = 0;
};

// Registered under "CultivateReward" by CultivateScene::load().
class CultivateRewardLoader : public engine::NodeLoaderFor<CultivateReward, engine::SpriteLoader> {
public:
    static CultivateRewardLoader* loader() { return engine::create<CultivateRewardLoader>(); }
};
