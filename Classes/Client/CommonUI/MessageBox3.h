#pragma once

#include <string>

#include "platform/actions/Action.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// The two-button message box: a text, OK and Cancel, and optionally a
// one-line text entry. OK stores the entered text in the client logic, runs
// the box's action on its parent, then opens the box's web link (the box
// stays) or closes. Cancel only closes (from the battle result view, before
// its rating request, it first sends the player to the bag).
class MessageBox3 : public engine::Layer,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kButtonPriority = -141;
    static constexpr int kZOrder = 100;
    static constexpr int kEntryZOrder = 101;
    static constexpr float kWrapWidth = 440;
    static constexpr int kEntryMaxLength = 25;

    static MessageBox3* create();
    static MessageBox3* Load();

    // action: a call-function action run on the box's parent at OK (may be
    // null); an empty link closes on OK.
    static MessageBox3* onSetMessage(const std::string& text, engine::Node* node, bool addToNode,
                                     engine::Action* action, const std::string& link, bool withEntry);
    // Sets the text and wraps it to 440 wide.
    void setMessage(const std::string& text);
    // Closes the box with its entry.
    void onMessageOk();
    // The text of the last entry confirmed with OK; the client logic holds
    // no slot for it yet.
    static const std::string& getEnteredText() { return s_enteredText; }
    // No text entered: the guild settings clear a text once its answer
    // came; tests start so.
    static void reset() { s_enteredText.clear(); }

    engine::LabelTTF* getMessageLabel() const { return m_message.get(); }
    engine::ControlButton* getOkButton() const { return m_ok.get(); }
    engine::ControlButton* getCancelButton() const { return m_cancel.get(); }
    engine::EditBox* getEntry() const { return m_entry.get(); }
    engine::Sprite* getChatMark() const { return m_sprChat.get(); }

    ~MessageBox3() override;
    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    // The entry lies on the scene, outside the box: it goes when the box or
    // its scene is cleaned up, while the scene still stands.
    void cleanup() override;

    void onOk(engine::Ref* sender);
    void onCancle(engine::Ref* sender);

protected:
    MessageBox3() = default;

private:
    void createEntry();
    void dropEntry();

    engine::RefPtr<engine::LabelTTF> m_message;
    engine::RefPtr<engine::ControlButton> m_ok;
    engine::RefPtr<engine::ControlButton> m_cancel;
    engine::RefPtr<engine::LabelBMFont> m_labBMOk;
    engine::RefPtr<engine::LabelBMFont> m_labBMCancel;
    engine::RefPtr<engine::Sprite> m_sprChat;

    engine::RefPtr<engine::Action> m_action;
    std::string m_link;
    bool m_entryEnabled = false;
    // Lives in the running scene, not in the box; removed with the box.
    engine::RefPtr<engine::EditBox> m_entry;

    static std::string s_enteredText;
};
