#pragma once

#include <string>

#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// The back key's question whether to quit: OK ends the program, Cancel
// closes the box. Pressing back again replaces the open box, so at most
// one is shown.
class ExitBox : public engine::Layer,
                public engine::MemberAssigner,
                public engine::SelectorResolver,
                public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kButtonPriority = -141;
    static constexpr int kZOrder = 100;

    static ExitBox* create();
    static ExitBox* Load();

    static ExitBox* onSetExit(engine::Node* node, bool addToNode);
    // The open box, or null; a box that went away with its screen is
    // forgotten when it is destroyed.
    static ExitBox* getExitBox() { return s_exitBox.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onOk(engine::Ref* sender);
    void onCancel(engine::Ref* sender);

    engine::ControlButton* getOkButton() const { return m_ok.get(); }
    engine::ControlButton* getCancelButton() const { return m_cancel.get(); }

protected:
    ExitBox() = default;

private:
    // Takes the open box off its parent, when it is still attached.
    static void closeOpenBox();
    // Off its parent with clean-up, when attached; no longer the open box.
    void dismiss();

    engine::RefPtr<engine::LabelTTF> m_labExitBox1;
    engine::RefPtr<engine::ControlButton> m_ok;
    engine::RefPtr<engine::ControlButton> m_cancel;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnOk;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnCancel;

    static engine::WeakRef<ExitBox> s_exitBox;
};
