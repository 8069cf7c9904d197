#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class GuildFrame;
class WebAnswer;

// The modal popup in which a player without a guild founds one, read from
// the layout "CreateGuild": a name and a declaration typed into two boxes
// and sent with "CreateGuild". The boxes lie on the running scene, above
// every screen node, over the marks "spName" and "spWord" once the guild
// window has placed the popup; they go when the popup leaves the stage.
class CreateGuild : public engine::Touchable<engine::Sprite>,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kControlPriority = -141;
    // Bytes of the stored (UTF-8) text.
    static constexpr size_t kMaxNameBytes = 24;
    static constexpr size_t kMaxWordBytes = 60;
    static const engine::Size kBoxBackgroundSize;
    static const engine::Size kBoxSize;
    // Added to a mark's place, read before the popup is placed, to land the
    // box on the mark once the window has placed it.
    static const engine::Point kBoxOffset;

    static CreateGuild* create();
    // Registers the loader and reads the layout, remembering the window.
    static CreateGuild* Load(GuildFrame* frame);

    // OK of "DiamendNotEnough": the shop over the running screen.
    void onDiamondNotEnough();

    engine::EditBox* getNameBox() const { return m_nameBox.get(); }
    engine::EditBox* getWordBox() const { return m_wordBox.get(); }
    engine::Scale9Sprite* getSpName() const { return m_spName.get(); }
    engine::Scale9Sprite* getSpWord() const { return m_spWord.get(); }
    engine::ControlButton* getBtnYes() const { return m_btnYes.get(); }
    engine::ControlButton* getBtnNo() const { return m_btnNo.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onExit() override;

    void onNo(engine::Ref* sender);
    void onYes(engine::Ref* sender);

    void onCreateGuildResult(WebAnswer& answer);

protected:
    CreateGuild() = default;

private:
    engine::EditBox* makeBox(const engine::Scale9Sprite* mark, const std::string& placeholder);
    void dropBoxes();

    engine::RefPtr<engine::ControlButton> m_btnNo;
    engine::RefPtr<engine::ControlButton> m_btnYes;
    engine::RefPtr<engine::LabelBMFont> m_bmlCreateTitle;
    engine::RefPtr<engine::LabelBMFont> m_bmlName;
    engine::RefPtr<engine::Scale9Sprite> m_spName;
    engine::RefPtr<engine::Scale9Sprite> m_spWord;
    engine::RefPtr<engine::LabelBMFont> m_bmlWord;
    engine::RefPtr<engine::LabelBMFont> m_bmlCost;
    engine::RefPtr<engine::LabelBMFont> m_bmlNo;
    engine::RefPtr<engine::LabelBMFont> m_bmlYes;

    engine::WeakRef<GuildFrame> m_frame;
    // On the running scene, not in the popup.
    engine::RefPtr<engine::EditBox> m_nameBox;
    engine::RefPtr<engine::EditBox> m_wordBox;
};
