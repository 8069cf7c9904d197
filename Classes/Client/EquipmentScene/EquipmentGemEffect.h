#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class CreatureCard;
class EquipmentGemEffectView;

// The gem-set effect list popup for one hero: the equipment screen opens it
// for the local role, the card detail for the hero of the card it shows.
class EquipmentGemEffect : public engine::Touchable<engine::Sprite>,
                           public engine::SelectorResolver,
                           public engine::MemberAssigner,
                           public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -20;
    static constexpr int kControlPriority = -21;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kCloseSound = "soundeff/soundeff_0001.mp3";

    static EquipmentGemEffect* create();
    // Registers the popup's loader and reads the layout "EquipmentGemEffect";
    // the opener adds it and keeps it.
    static EquipmentGemEffect* Load();
    // The card whose hero the next popup lists; none: the local role. Only
    // a weak handle: the card may go with its scene first.
    static void setTargetCard(CreatureCard* card);
    static CreatureCard* getTargetCard();
    // Tests: no target card.
    static void reset();

    void setScrollViewEff();
    void onEquipmentGemEffectClosed();

    EquipmentGemEffectView* getView() const { return m_view.get(); }
    engine::ScrollView* getScrollView() const { return m_scrollViewEff.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnOnClose.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);

protected:
    EquipmentGemEffect() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_lbbmTheme;
    engine::RefPtr<engine::ScrollView> m_scrollViewEff;
    engine::RefPtr<engine::ControlButton> m_btnOnClose;
    engine::RefPtr<EquipmentGemEffectView> m_view;

    static engine::WeakRef<CreatureCard> s_targetCard;
};

class EquipmentGemEffectLoader : public engine::NodeLoaderFor<EquipmentGemEffect, engine::SpriteLoader> {
public:
    static EquipmentGemEffectLoader* loader() { return engine::create<EquipmentGemEffectLoader>(); }
};
