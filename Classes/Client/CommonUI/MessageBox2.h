#pragma once

#include <memory>
#include <string>

#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class GameEvent;

// The one-button message box: a text and OK. OK raises the box's own event
// (once) on the client logic's local bus, then opens the box's web link (the
// box stays, each OK opens it again) or, without a link, closes the box.
// While open it claims every touch below its button.
class MessageBox2 : public engine::Layer,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kButtonPriority = -141;
    static constexpr int kZOrder = 100;

    static MessageBox2* create();
    static MessageBox2* Load();

    // Opens a box over the node (addToNode) or over its parent; an empty
    // link closes on OK, an empty event raises nothing.
    static MessageBox2* onSetMessage(const std::string& text, engine::Node* node, bool addToNode,
                                     const std::string& link, const std::shared_ptr<GameEvent>& okEvent);
    void setMessage(const std::string& text);
    // OK after its sound.
    void onMessageOk();

    const std::string& getLink() const { return m_link; }
    engine::LabelTTF* getMessageLabel() const { return m_message.get(); }
    engine::ControlButton* getOkButton() const { return m_ok.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onOk(engine::Ref* sender);

protected:
    MessageBox2() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_message;
    engine::RefPtr<engine::ControlButton> m_ok;
    engine::RefPtr<engine::LabelBMFont> m_labBMOk;

    std::string m_link;
    std::shared_ptr<GameEvent> m_okEvent;
};
