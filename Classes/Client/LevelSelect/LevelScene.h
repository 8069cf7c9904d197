#pragma once

#include <memory>
#include <string>

#include "Client/CommonUI/SmallHead.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class Role;
class WebAnswer;

namespace engine {
class Scene;
}

// The screen between the level selection and a campaign battle. Shown, it
// asks the game server for the map's next step; a fighting step brings the
// enemy hero and its cards in beside the player's. The player may drag the
// own four cards between their slots; go saves a changed order, spends the
// battle's energy and starts the battle. Leaving leaves the map and returns
// to the hub.
class LevelScene : public engine::Layer,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    static constexpr int kSlots = 4;
    static constexpr int kTouchPriority = 10;
    static constexpr float kHeadScale = 0.833f;
    static constexpr int kHeadZ = 1;
    static constexpr float kEnemyFadeDelay = 0.8f;
    static constexpr float kEnemyFadeSeconds = 0.4f;
    static constexpr float kLeaveFadeSeconds = 1.0f;
    static constexpr int kEventMapId = 103100;
    // Up to this tutorial step the player cannot leave the map.
    static constexpr int kLastLockedTutorialStep = 41;
    static constexpr int kTutorialEnemyStep = 49;
    static constexpr int kTutorialEnemyNextStep = 50;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    // Walk states.
    static constexpr int kFetchStep = 0;
    static constexpr int kFight = 1;

    static LevelScene* create();
    // Registers the screen's classes and reads the layout "levelScene".
    static LevelScene* Load();
    static engine::Scene* scene();

    // Leaves the map on the game server; a "true" answer returns to the hub.
    void onExitMapEx();
    // Asks for the next step, or fights the step shown.
    void onGo();
    void setLevelSceneRoleMsg();
    void setLevelSceneEnemyMsg(const std::shared_ptr<Role>& enemy);
    // The own heads from the role's team.
    void GetPlayerEquipCard();
    void UnLoadCard(int slot, bool enemy);
    void PosOnBack(engine::Sprite* back, SmallHead* head);
    void updateEngMsg();
    // Saves the rearranged team; its answer spends the energy.
    void onGoChangeEquipCard();

    void userMoveResult(WebAnswer& answer);
    void onUpdateEquipCardRecord(WebAnswer& answer);
    void userLeaveMapResult(WebAnswer& answer);

    int getWalkState() const { return m_walkState; }
    bool isLineUpChanged() const { return m_lineUpChanged; }
    int getDraggedSlot() const { return m_draggedSlot; }
    SmallHead* getOwnHead(int slot) const { return m_ownHeads[slot].get(); }
    SmallHead* getEnemyHead(int slot) const { return m_enemyHeads[slot].get(); }
    engine::Sprite* getOwnBack(int slot) const { return m_ownBacks[slot].get(); }
    engine::Sprite* getEnemyBack(int slot) const { return m_enemyBacks[slot].get(); }
    engine::ControlButton* getGoButton() const { return m_onGoBtn.get(); }
    engine::LabelBMFont* getGoCaption() const { return m_labBMOnGoBtn.get(); }
    engine::ControlButton* getLeaveButton() const { return m_btnLevelScene1.get(); }
    engine::Sprite* getSceneBackground() const { return m_sceneBG.get(); }
    // Side 1 the player, 2 the enemy.
    engine::LabelTTF* getNameLabel(int side) const { return side == 1 ? m_labName1.get() : m_labName2.get(); }
    engine::Sprite* getHeroPicture(int side) const { return side == 1 ? m_sprPic1.get() : m_sprPic2.get(); }
    engine::LabelBMFont* getAttackLabel(int side) const {
        return side == 1 ? m_lbbmAttack1.get() : m_lbbmAttack2.get();
    }
    engine::LabelBMFont* getHpLabel(int side) const { return side == 1 ? m_lbbmHp1.get() : m_lbbmHp2.get(); }
    engine::LabelBMFont* getBattlePointLabel(int side) const { return side == 1 ? m_bpL.get() : m_bpR.get(); }
    engine::LabelTTF* getEnergyCostLabel() const { return m_labEngCost.get(); }
    engine::LabelTTF* getEnergyLabel() const { return m_labEng.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void onReadyToGo(engine::Ref* sender);
    void onExitMap(engine::Ref* sender);

protected:
    LevelScene() = default;

private:
    // The first own slot whose back holds the point, other than skip; -1
    // for none.
    int ownSlotAt(const engine::Point& location, int skip) const;
    // The dragged head back onto its own slot.
    void dropBack();
    void fadeIn(engine::Node* node);

    int m_walkState = kFetchStep;
    bool m_lineUpChanged = false;
    int m_draggedSlot = -1;
    engine::RefPtr<SmallHead> m_ownHeads[kSlots];
    engine::RefPtr<SmallHead> m_enemyHeads[kSlots];

    engine::RefPtr<engine::Sprite> m_sceneBG;
    engine::RefPtr<engine::LabelBMFont> m_bpL;
    engine::RefPtr<engine::LabelBMFont> m_bpR;
    engine::RefPtr<engine::ControlButton> m_onGoBtn;
    engine::RefPtr<engine::LabelBMFont> m_labBMOnGoBtn;
    engine::RefPtr<engine::Sprite> m_ownBacks[kSlots];
    engine::RefPtr<engine::Sprite> m_enemyBacks[kSlots];
    engine::RefPtr<engine::ControlButton> m_btnLevelScene1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnLevelScene1;
    engine::RefPtr<engine::LabelTTF> m_labName1;
    engine::RefPtr<engine::LabelTTF> m_labName2;
    engine::RefPtr<engine::Sprite> m_sprPic1;
    engine::RefPtr<engine::Sprite> m_sprPic2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAttack1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAttack2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmHp1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmHp2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmEngCost;
    engine::RefPtr<engine::LabelTTF> m_labEngCost;
    engine::RefPtr<engine::LabelBMFont> m_lbbmEng;
    engine::RefPtr<engine::LabelTTF> m_labEng;
};

// Registered under "LevelScene" by Load().
class LevelSceneLoader : public engine::NodeLoaderFor<LevelScene, engine::LayerLoader> {
public:
    static LevelSceneLoader* loader() { return engine::create<LevelSceneLoader>(); }
};
