#pragma once

#include <string>

#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touchable.h"

class ConfigScr;

// The settings popup of the hub and the battle screen: the settings panel
// (ConfigScr) in a scroll area, and the help pages, full-screen pictures
// "teach/teach_960_<page>.jpg" shown over it with Previous, Next and Close;
// there are as many pages as pictures. While the help shows, the popup's
// other presses do nothing.
class Config : public engine::Touchable<engine::Sprite>,
               public engine::MemberAssigner,
               public engine::SelectorResolver,
               public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kControlPriority = -11;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.5f;

    static Config* create();
    static Config* Load();

    // Opening sound; the panel shows the switches as they are.
    void setConfig();
    void setTutor(bool show);
    // Shows the help page when its picture exists; otherwise the page stays.
    void setPage(int page);
    void setNextPageBtn();

    static std::string helpPicture(int page);
    int getPage() const { return m_page; }
    bool isTutorShown() const { return m_sprTutor && m_sprTutor->isVisible(); }
    engine::Sprite* getTutor() const { return m_sprTutor.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::ControlButton* getCloseTutorButton() const { return m_btnCloseTutor.get(); }
    engine::ControlButton* getPreviousButton() const { return m_btnPrevious.get(); }
    engine::ControlButton* getNextButton() const { return m_btnNext.get(); }
    engine::ScrollView* getScrollArea() const { return m_scrConfig.get(); }
    ConfigScr* getPanel() const;

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);
    void onCloseTutor(engine::Ref* sender);
    void onPrevious(engine::Ref* sender);
    void onNext(engine::Ref* sender);

protected:
    Config() = default;

private:
    engine::RefPtr<engine::Sprite> m_sprTutor;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnCloseTutor;
    engine::RefPtr<engine::ControlButton> m_btnPrevious;
    engine::RefPtr<engine::ControlButton> m_btnNext;
    engine::RefPtr<engine::ScrollView> m_scrConfig;

    int m_page = 1;
};
