/*
 * Declares a sprite that the layout loader completes through three interfaces: one finds the
 * button's handler, one binds nodes by name and one finishes the set-up. UpdateEffect can then be
 * called again whenever the effect changes.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"

class SkillEffect;

// One held status effect: its icon (the view's own picture) and, from two
// stacks up, the stack count. Inside the card-detail popup its button
// shows the effect's description there.
class BuffView : public engine::Sprite,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static BuffView* create();

    // Null changes nothing. The button is switched on only if the parent is a CardInfo when this
    // is called.
    void UpdateEffect(const std::shared_ptr<SkillEffect>& effect);
    void onDesc(engine::Ref* sender);

    // Null until onNodeLoaded has run.
    engine::LabelAtlas* getStackLabel() const { return m_stackLabel.get(); }
    // Null if the layout bound no button under "btnDesc".
    engine::ControlButton* getDescButton() const { return m_btnDesc.get(); }
    const std::string& getDesc() const { return m_desc; }

    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    BuffView() = default;

private:
    engine::RefPtr<engine::Node> m_timeLeft;
    engine::RefPtr<engine::LabelAtlas> m_stackLabel;
    engine::RefPtr<engine::ControlButton> m_btnDesc;
    // Copied from the last effect, so a press needs no access to the effect itself.
    std::string m_desc;
};
