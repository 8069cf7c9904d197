#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class DaylyData_Sign;
class DaylySignIcon;
class MainScene;
class Reward;

// The hub's sign-in page: one icon per day of the cycle with that day's
// reward, the signed days marked, a sign button while uses are left and a
// back button. While shown it takes every touch that its buttons leave.
class DaylySign : public engine::Touchable<engine::Sprite>,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 1;
    // Over the hub's buttons and gain texts, under its boxes and overlay.
    static constexpr int kZOrder = 10;
    static constexpr int kButtonPriority = 0;
    static constexpr int kIconsPerRow = 6;
    static constexpr float kIconScale = 0.8f;
    static constexpr float kIconStep = 60;
    static constexpr float kIconX = 15;
    static constexpr float kIconY = 320;
    static constexpr float kMarkStartScale = 2.0f;
    static constexpr float kMarkScale = 0.5f;
    static constexpr float kMarkSeconds = 0.15f;
    static constexpr int kStarGlow = 12001;
    static constexpr int kGlowZ = -1;

    static DaylySign* create();
    // Registers the icon's loader and reads the layout "DaylySign".
    static DaylySign* Load();

    // A successful sign: the day just signed is marked and the button off.
    void onSignRecord();
    // Marks the signed days and turns the button off without uses left.
    void Refresh();
    // One icon per reward of the sign-in entry.
    void LoadReward();

    void setHub(MainScene* hub) { m_hub.reset(hub); }
    const std::vector<engine::RefPtr<DaylySignIcon>>& getIcons() const { return m_icons; }
    engine::ControlButton* getSignButton() const { return m_btnSign.get(); }
    engine::ControlButton* getBackButton() const { return m_btnBack.get(); }
    engine::LabelBMFont* getSignCaption() const { return m_labBMBtnSign.get(); }
    engine::LabelBMFont* getBackCaption() const { return m_labBMBtnBack.get(); }
    engine::LabelTTF* getText() const { return m_labDaylySign1.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onSign(engine::Ref* sender);
    void onBack(engine::Ref* sender);

protected:
    DaylySign() = default;

private:
    static std::shared_ptr<DaylyData_Sign> signEntry();
    static void showReward(DaylySignIcon* icon, const Reward& reward);
    static void markIcon(DaylySignIcon* icon, bool signedDay);

    engine::RefPtr<engine::ControlButton> m_btnSign;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnSign;
    engine::RefPtr<engine::ControlButton> m_btnBack;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnBack;
    engine::RefPtr<engine::LabelTTF> m_labDaylySign1;

    engine::WeakRef<MainScene> m_hub;
    std::vector<engine::RefPtr<DaylySignIcon>> m_icons;
};

// Registered under "DaylySign" by the client logic's layout classes.
class DaylySignLoader : public engine::NodeLoaderFor<DaylySign, engine::SpriteLoader> {
public:
    static DaylySignLoader* loader() { return engine::create<DaylySignLoader>(); }
};
