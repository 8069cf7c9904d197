#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class MainScene;
class WebAnswer;

// The hub's gift-code popup: the player's own invite code in one field, a
// gift code typed into the other. Redeeming may credit diamonds (a floating
// "+n" on the hub), replace the bag and hand out rewards, presented one by
// one. Its two text fields lie on the running scene, over where the hub
// centres the popup, and go with it. Only the hub closes it.
class Present : public engine::Touchable<engine::Sprite>,
                public engine::MemberAssigner,
                public engine::SelectorResolver,
                public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr int kButtonPriority = 0;
    static constexpr float kFieldWidth = 210;
    static constexpr float kFieldHeight = 60;
    static constexpr float kGiftFontSize = 22;
    static constexpr float kInviteFontSize = 26;
    // The popup's centre once the hub has centred it: half the design size.
    static constexpr float kCentreX = 480;
    static constexpr float kCentreY = 320;
    static constexpr float kDiamondScale = 1.5f;
    static constexpr int kDiamondZOrder = 3;
    static constexpr float kDiamondRise = 50;
    static constexpr float kDiamondRiseSeconds = 0.5f;
    static constexpr float kDiamondFadeRise = 30;
    static constexpr float kDiamondFadeSeconds = 0.3f;
    static constexpr const char* kFont = "SimHei";
    static constexpr const char* kFieldFrame = "shurukuang.png";
    static constexpr const char* kDiamondFont = "font/gameFont.fnt";

    static Present* create();
    // Reads the layout "Present"; the hub adds and centres it.
    static Present* Load();

    // The player's invite code from the player data, shown by the next
    // popup.
    static void setInviteCode(const std::string& code);
    static const std::string& getInviteCode() { return s_inviteCode; }
    // Tests: no code.
    static void reset() { s_inviteCode.clear(); }

    // The hub that opened the popup and closes it.
    void setOwner(MainScene* hub);
    MainScene* getOwner() const;

    void onPresent(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    engine::EditBox* getGiftField() const { return m_giftField.get(); }
    engine::EditBox* getInviteField() const { return m_inviteField.get(); }
    engine::LabelTTF* getCodeLabel() const { return m_labPresentCode.get(); }
    engine::ControlButton* getPresentButton() const { return m_btnOnPresent.get(); }
    engine::ControlButton* getBackButton() const { return m_btnOnBack.get(); }
    engine::LabelBMFont* getPresentCaption() const { return m_labBMBtnOnPresent.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    ~Present() override;

protected:
    Present() = default;

private:
    void onPresentResult(WebAnswer& answer);
    // A field of the running scene over the marker sprite.
    engine::EditBox* addField(engine::Sprite* marker, const char* placeholder, float fontSize);
    void removeFields();
    // The diamond total of a successful answer.
    void takeDiamonds(int total);
    void showGainOnHub(int gained);
    void showMessage(const std::string& key);

    engine::WeakRef<MainScene> m_owner;
    engine::RefPtr<engine::ControlButton> m_btnOnPresent;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnOnPresent;
    engine::RefPtr<engine::ControlButton> m_btnOnBack;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnOnBack;
    engine::RefPtr<engine::LabelTTF> m_labPresentCode;
    engine::RefPtr<engine::EditBox> m_giftField;
    engine::RefPtr<engine::EditBox> m_inviteField;
    engine::RefPtr<engine::LabelBMFont> m_labBMPresent1;
    engine::RefPtr<engine::LabelTTF> m_labPresent2;
    engine::RefPtr<engine::LabelTTF> m_labPresent3;
    engine::RefPtr<engine::LabelBMFont> m_labBMPresent4;
    engine::RefPtr<engine::Sprite> m_sprEdt1;
    engine::RefPtr<engine::Sprite> m_sprEdt2;

    static std::string s_inviteCode;
};
