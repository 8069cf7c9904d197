#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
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

class GameActivity;
class WebAnswer;

// The difficulty choice of a battle activity, from the layout
// "ActivityBattle": the chosen map (100000 + activity id x 100 +
// difficulty) is entered through the map-walk requests as a campaign level
// is, and the client logic starts its battle. Hard opens at level 20,
// elite at 40.
class ActivityBattle : public engine::Touchable<engine::Sprite>,
                       public engine::MemberAssigner,
                       public engine::SelectorResolver,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr int kButtonPriority = 0;
    static constexpr int kHardLevel = 20;
    static constexpr int kEliteLevel = 40;
    static constexpr const char* kEnergyCost = "12";
    static constexpr const char* kChoiceSound = "soundeff/soundeff_0002.mp3";

    static ActivityBattle* create();
    // Reads the layout "ActivityBattle" (its loader is registered by
    // ActivityScene::Load()).
    static ActivityBattle* Load();

    // Takes a battle activity; any other leaves the popup as it is.
    void resetActivity(const std::shared_ptr<GameActivity>& activity);
    // 1 normal, 2 hard, 3 elite.
    void onChangeDifficulty(int difficulty);

    void userEnterMapResult(WebAnswer& answer);
    void userMoveResult(WebAnswer& answer);

    std::shared_ptr<GameActivity> getActivity() const { return m_activity.lock(); }
    engine::ControlButton* getNormalButton() const { return m_btnNormal.get(); }
    engine::ControlButton* getHardButton() const { return m_btnHard.get(); }
    engine::ControlButton* getEliteButton() const { return m_btnElit.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::LabelBMFont* getCost() const { return m_engCost.get(); }
    engine::LabelBMFont* getTimeLeft() const { return m_labBMTimeLeft.get(); }
    engine::LabelTTF* getDesc() const { return m_labDesc.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch*) override { return true; }

    void onClose(engine::Ref* sender);
    void onNormal(engine::Ref*) { onChangeDifficulty(1); }
    void onHard(engine::Ref*) { onChangeDifficulty(2); }
    void onElit(engine::Ref*) { onChangeDifficulty(3); }

protected:
    ActivityBattle() = default;

private:
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnNormal;
    engine::RefPtr<engine::ControlButton> m_btnHard;
    engine::RefPtr<engine::ControlButton> m_btnElit;
    engine::RefPtr<engine::LabelBMFont> m_engCost;
    engine::RefPtr<engine::LabelBMFont> m_labBMTimeLeft;
    engine::RefPtr<engine::LabelTTF> m_labDesc;

    // Not owned: the activity manager holds it.
    std::weak_ptr<GameActivity> m_activity;
};

// Registered under "ActivityBattle" by ActivityScene::Load().
class ActivityBattleLoader : public engine::NodeLoaderFor<ActivityBattle, engine::SpriteLoader> {
public:
    static ActivityBattleLoader* loader() { return engine::create<ActivityBattleLoader>(); }
};
