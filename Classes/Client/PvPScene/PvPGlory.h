#pragma once

#include <string>

#include "platform/base/RefPtr.h"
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

class PvPGloryView;

// The glory titles popup of the PvP ranking screen, from the layout
// "PvPGlory": every title with the glory it needs, those not reached yet
// locked. While it is visible only its list and close button take touches.
class PvPGlory : public engine::Touchable<engine::Sprite>,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kZOrder = 14;
    static constexpr int kTouchPriority = -10;
    static constexpr int kControlPriority = -11;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kCloseSound = "soundeff/soundeff_0001.mp3";

    static PvPGlory* create();
    // Registers the popup's loader and reads the layout "PvPGlory"; the
    // screen adds it.
    static PvPGlory* Load();

    // Fills the list from the glory of the PvP ranking screen it is on.
    void setScrollViewGlory();
    void onPvPGloryClosed();

    PvPGloryView* getView() const { return m_view.get(); }
    engine::ScrollView* getScrollView() const { return m_scrollViewGlory.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::LabelBMFont* getTheme() const { return m_lbbmTheme.get(); }

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onClose(engine::Ref* sender);

protected:
    PvPGlory() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_lbbmTheme;
    engine::RefPtr<engine::ScrollView> m_scrollViewGlory;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<PvPGloryView> m_view;
};

class PvPGloryLoader : public engine::NodeLoaderFor<PvPGlory, engine::SpriteLoader> {
public:
    static PvPGloryLoader* loader() { return engine::create<PvPGloryLoader>(); }
};
