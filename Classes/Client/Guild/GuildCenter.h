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
#include "platform/text/LabelTTF.h"

class GuildFrame;
class WebAnswer;

// Page 2 of the guild window, read from the layout "GuildCenter": the
// guild's notice and the way into the guild-battle map, which it fills
// with the state the game server reports and pushes.
class GuildCenter : public engine::Sprite,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kControlPriority = -141;

    static GuildCenter* create();
    // Registers the loader and reads the layout, remembering the window.
    static GuildCenter* Load(GuildFrame* frame);

    engine::LabelTTF* getLabGuildText() const { return m_labGuildText.get(); }
    engine::ControlButton* getBtnGuildBattle() const { return m_btnGuildBattle.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onGuildBattle(engine::Ref* sender);
    void onGetGuildBattleStateResult(WebAnswer& answer);

protected:
    GuildCenter() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_bmlNTitle;
    engine::RefPtr<engine::LabelTTF> m_labGuildText;
    engine::RefPtr<engine::LabelBMFont> m_bmlGuildBattle;
    engine::RefPtr<engine::ControlButton> m_btnGuildBattle;

    engine::WeakRef<GuildFrame> m_frame;
};
