#pragma once

#include <string>

#include "Client/LoginScene/TutorialRoad.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class EV_ReceiveRoleData;
class EV_ReceiveSceneData;
class WebAnswer;

namespace engine {
class Scene;
}

// The role class screen, in one of two modes chosen by the player data's
// class-unlock digits ("roleUnlock"):
//   - creation (0): after the scripted opening battle. Three introduction
//     texts play over a mask that blocks every button, then the player
//     types a name, picks any class and creates the character; once the
//     player data has arrived again the screen routes the player on, as a
//     rule into the first opening level.
//   - switch (not 0): pushed by the hub. Class k is unlocked when the k-th
//     decimal digit from the right is not 0; a locked class is unlocked for
//     diamonds, an unlocked one other than the current class is switched
//     to, which resets the skills and attribute points and opens the skill
//     screen over a new hub.
// While it exists it is the running scene's first child (the role
// creation's answer looks for it there).
class CreateRoleScene : public engine::Layer,
                        public engine::MemberAssigner,
                        public engine::SelectorResolver,
                        public engine::NodeLoadedListener {
public:
    static constexpr int kClasses = 5;
    static constexpr int kTouchPriority = 12;
    static constexpr int kUnlockPrice = 300;
    static constexpr int kDemoTexts = 3;
    static constexpr float kDemoFadeInSeconds = 2.0f;
    static constexpr float kDemoGrowScale = 1.05f;
    static constexpr float kDemoFadeOutSeconds = 2.0f;
    static constexpr float kDemoShrinkSeconds = 0.2f;
    static constexpr float kDemoFontSize = 32;
    static constexpr float kDemoWidth = 500;
    static constexpr float kDemoHeight = 200;
    static constexpr float kNameWidth = 210;
    static constexpr float kNameHeight = 60;
    static constexpr float kNameFontSize = 26;
    // The map id the routing leaves at 0 for the road into the first
    // opening level, at this tutorial step.
    static constexpr int kRoadStep = 20;
    static constexpr int kFirstLevel = 10101;
    static constexpr const char* kFont = "SimHei";
    static constexpr const char* kNameFrame = "shurukuang.png";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kSelectSound = "soundeff/soundeff_0002.mp3";
    static constexpr const char* kFrameUnlocked = "zz_zhuanzhikuang1.png";
    static constexpr const char* kFrameUnlockedSelected = "zz_zhuanzhikuang1x.png";
    static constexpr const char* kFrameLocked = "zz_zhuanzhikuang2.png";
    static constexpr const char* kFrameLockedSelected = "zz_zhuanzhikuang2x.png";
    static constexpr const char* kGameService = "velmora.asmx";

    static CreateRoleScene* create();
    // Registers the screen's class and reads the layout "CreateRole".
    static CreateRoleScene* Load();
    // A new scene holding Load()'s screen; empty when the layout fails.
    static engine::Scene* scene();

    // Locks, choices and buttons for the mode.
    void setSceneType();
    // The selected class's portrait, name, texts, frames and voice.
    void updateClassInfo();
    void setClassFrame();
    // The next introduction text, while the mask is up.
    void createDemoContent();
    // One introduction text has played.
    void demoFadein(engine::Node* node, void* data);

    // Creation mode: each event sets its flag; the second routes.
    void onGetUserData(EV_ReceiveRoleData* event);
    void onGetSceneData(EV_ReceiveSceneData* event);
    void checkDataDone();
    // The road into the first opening level, under the creation's overlay.
    void onTutorialCreateRoleToLevel();
    void onTutorialLevelToGo();
    void onBattleBegin();

    // Switch mode's requests.
    void onUnlockRole();
    void onTransferToRole();
    // "DiamendNotEnough" confirmed: the shop.
    void onMessageGotoDiamond();

    // Handlers of the layout.
    void onCreate(engine::Ref* sender);
    void onLeave(engine::Ref* sender);
    void onCheckRole(engine::Ref* sender);
    void onSelectClass(engine::Ref* sender);
    void keyBackClicked() override;

    // The mode: switch while the class-unlock digits are not 0.
    static bool isSwitchMode();
    // Whether class k (1-5) is unlocked by the class-unlock digits.
    static bool isUnlocked(int digits, int cls);

    int getSelectedClass() const { return m_selectedClass; }
    int getDemoCount() const { return m_demoCount; }
    engine::LabelTTF* getDemoLabel() const { return m_demoLabel.get(); }
    engine::EditBox* getNameField() const { return m_nameField.get(); }
    TutorialRoad* getRoad() const { return m_road.get(); }
    bool isRoleDataArrived() const { return m_roleDataArrived; }
    bool isSceneDataArrived() const { return m_sceneDataArrived; }
    engine::Sprite* getPortrait() const { return m_role.get(); }
    engine::MenuItemImage* getClassItem(int cls) const { return m_class[cls - 1].get(); }
    engine::Sprite* getNameFrame() const { return m_name.get(); }
    engine::Sprite* getPartName() const { return m_sprPartName.get(); }
    engine::LabelBMFont* getClassSkillName() const { return m_ClassSkillName.get(); }
    engine::LabelTTF* getClassDesc(int line) const { return m_classDesc[line - 1].get(); }
    engine::ControlButton* getCreateButton() const { return m_btnCreateRole.get(); }
    engine::LabelBMFont* getCreateCaption() const { return m_lbbmCreateRole.get(); }
    engine::Sprite* getMask() const { return m_sprCreateRoleMask.get(); }
    engine::Sprite* getClassFrame(int cls) const { return m_sprClass[cls - 1].get(); }
    engine::Sprite* getLock(int cls) const { return m_sprLock[cls - 1].get(); }
    engine::ControlButton* getExitButton() const { return m_btnExit.get(); }
    engine::LabelBMFont* getExitCaption() const { return m_lbbmExit.get(); }
    engine::ControlButton* getCheckButton() const { return m_btnCheckRole.get(); }
    engine::LabelBMFont* getCheckCaption() const { return m_lbbmCheckRole.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    ~CreateRoleScene() override;

protected:
    CreateRoleScene() = default;

private:
    void onUnlockRoleResult(WebAnswer& answer);
    void onTransferToRoleResult(WebAnswer& answer);
    // Both requests send the selected class under an overlay on the screen.
    void sendClassRequest(const char* method, void (CreateRoleScene::*handler)(WebAnswer&));
    // The answer's "result", when there is one to act on.
    bool readResult(WebAnswer& answer, int& result);
    // The subscriptions to the two data events, or their removal.
    void bindDataEvents(bool install);
    // While the introduction's mask is up every button is ignored.
    bool masked() const;
    void addNameField();
    void addDemoLabel();
    // The pre-battle screen of the map id, which becomes the current
    // difficulty, scene and level.
    void toLevel(int mapId);

    int m_selectedClass = 1;
    engine::RefPtr<engine::Sprite> m_role;
    engine::RefPtr<engine::MenuItemImage> m_class[kClasses];
    engine::RefPtr<engine::Sprite> m_name;
    engine::RefPtr<engine::Sprite> m_sprPartName;
    engine::RefPtr<engine::LabelBMFont> m_ClassSkillName;
    engine::RefPtr<engine::LabelTTF> m_classDesc[3];
    engine::RefPtr<engine::EditBox> m_nameField;
    engine::RefPtr<engine::ControlButton> m_btnCreateRole;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCreateRole;
    engine::RefPtr<engine::Sprite> m_sprCreateRoleMask;
    engine::RefPtr<engine::LabelTTF> m_demoLabel;
    engine::RefPtr<engine::Sprite> m_sprClass[kClasses];
    engine::RefPtr<engine::Sprite> m_sprLock[kClasses];
    engine::RefPtr<engine::ControlButton> m_btnExit;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExit;
    engine::RefPtr<engine::ControlButton> m_btnCheckRole;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCheckRole;
    bool m_roleDataArrived = false;
    bool m_sceneDataArrived = false;
    int m_demoCount = 0;

    engine::RefPtr<TutorialRoad> m_road;
};
