#pragma once

#include <memory>
#include <string>

#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class Role;
class Skill;

// What the OK button of the skill popup does, chosen by the opener; the
// word is the UI message key of its caption.
enum SkillDescOp {
    // "Use", shown but disabled: viewing.
    kSkillDescView = 0,
    kSkillDescEquip = 1,
    kSkillDescUnEquip = 2,
    kSkillDescUse = 3,
};

// One skill of the skill table: icon, name, description, what learning it
// takes, its mana cost per colour and up to two effect rows valued for a
// role. OK and close go to the parent screen (the battle screen or the
// skill screen), which acts and removes the popup. It claims only the
// touches within 100 points of its bounds.
class SkillDesc : public engine::Touchable<engine::Sprite>,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr int kButtonPriority = 0;
    // How far around the popup a touch is still the popup's.
    static constexpr float kTouchMargin = 100;
    static constexpr int kManaSlots = 3;
    static constexpr int kEffectRows = 2;

    static SkillDesc* create();
    static SkillDesc* Load();

    void setSkill(int skillId, std::shared_ptr<Role> owner, std::shared_ptr<Role> valueRole, SkillDescOp op);
    // 0 for another player's role, 2 for a skill the role has, else 1 when
    // the role's level in the skill's colour reaches the learn cost.
    static int getSkillDescOpState(int skillId, const std::shared_ptr<Role>& role);
    // The skill-learn entry of the skill: its colour (0 when no entry holds
    // the skill) and cost.
    static void findSkillLearnInfo(int skillId, int& attribute, int& cost);
    // The stone picture of a colour bit, as a full path; "" for no colour.
    static std::string getStonePic(int colour, bool large);
    void setUpMana(engine::Sprite* sprite, engine::LabelAtlas* number, int colour, int amount);
    void resetOKLabel();

    int getSkillId() const { return m_skillId; }
    SkillDescOp getOp() const { return m_op; }
    bool isOwnSkill() const { return m_ownSkill; }
    engine::Sprite* getIcon() const { return m_icon.get(); }
    engine::LabelBMFont* getNameLabel() const { return m_labBMName.get(); }
    engine::LabelBMFont* getRequirement() const { return m_labBMReq.get(); }
    engine::LabelTTF* getDescription() const { return m_desc.get(); }
    engine::Sprite* getStone(int slot) const { return m_mana[slot].get(); }
    engine::LabelAtlas* getManaNumber(int slot) const { return m_manaNumbers[slot].get(); }
    engine::LabelBMFont* getEffectName(int row) const { return m_effName[row].get(); }
    engine::LabelBMFont* getEffectValue(int row) const { return m_effValue[row].get(); }
    engine::ControlButton* getOkButton() const { return m_btnOk.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::LabelBMFont* getOkCaption() const { return m_labBMBtnOk.get(); }
    engine::LabelBMFont* getHint() const { return m_labBMHint.get(); }
    engine::Sprite* getManaTips() const { return m_sprManaTips.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void descOK(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    SkillDesc() = default;

private:
    void showEffectRows(Skill& skill, Role* valueRole);

    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::LabelBMFont> m_labBMName;
    engine::RefPtr<engine::LabelBMFont> m_labBMReq;
    engine::RefPtr<engine::LabelTTF> m_cd;
    engine::RefPtr<engine::Sprite> m_mana[kManaSlots];
    engine::RefPtr<engine::LabelTTF> m_labMana[kManaSlots];
    engine::RefPtr<engine::LabelTTF> m_eff[3];
    engine::RefPtr<engine::LabelTTF> m_desc;
    engine::RefPtr<engine::ControlButton> m_btnOk;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnOk;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::LabelBMFont> m_effName[kEffectRows];
    engine::RefPtr<engine::LabelBMFont> m_effValue[kEffectRows];
    engine::RefPtr<engine::LabelBMFont> m_labBMHint;
    engine::RefPtr<engine::Sprite> m_sprManaTips;

    int m_skillId = 0;
    SkillDescOp m_op = kSkillDescView;
    bool m_ownSkill = false;
    engine::RefPtr<engine::LabelAtlas> m_manaNumbers[kManaSlots];
};
