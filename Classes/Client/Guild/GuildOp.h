#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class MessageBox3;

// The small popup with which the guild master removes a member, read from
// the layout "GuildMemberOption"; a member row of the guild window opens it
// beside itself. A touch ending outside it closes it. Its question box lies
// under it in touch order, so while the box is open the popup leaves every
// touch to the box: the box's Cancel keeps the popup and its OK sends the
// kick, whose answer the guild window takes.
class GuildOp : public engine::Touchable<engine::Sprite>,
                public engine::MemberAssigner,
                public engine::SelectorResolver,
                public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -150;
    static constexpr int kButtonPriority = -151;
    // Where a touch may end without closing the popup, from its anchor.
    static const engine::Rect kKeepArea;

    static GuildOp* create();
    // Registers the loader and reads the layout.
    static GuildOp* Load();

    void setMember(const std::string& uid, const std::string& name);
    const std::string& getUid() const { return m_uid; }
    const std::string& getName() const { return m_name; }
    // Sends the kick (OK of the question).
    void onKickConfirm();
    bool isQuestionOpen() const;
    engine::ControlButton* getBtnOp1() const { return m_btnOp1.get(); }
    engine::LabelBMFont* getBmlOp1() const { return m_bmlOp1.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // While the question is open: its end gives the button back.
    void update(float dt) override;

    void onOp(engine::Ref* sender);

protected:
    GuildOp() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_bmlOp1;
    engine::RefPtr<engine::ControlButton> m_btnOp1;

    std::string m_uid;
    std::string m_name;
    engine::WeakRef<MessageBox3> m_question;
};
