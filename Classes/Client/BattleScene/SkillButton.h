/*
 * Joins the touch interface of ActiveSelection with the layout loader's callbacks in one widget.
 * After create and loading, initSkill has to come before the calls that compare mana or place
 * tips, as these work on the stored skill and host. Sprites are kept by RefPtr and the skill is
 * shared, but the host is a bare pointer. A sprite the layout does not name stays null.
 */
#pragma once

#include <memory>
#include <string>

#include "Client/BattleScene/ActiveSelection.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/text/LabelAtlas.h"

class IBattleWidgetHost;
class Role;
class Skill;

// The button of one hero skill: its colour costs (at most three), whether
// the hero's mana covers them, the casting highlight while it is the
// locked widget, and the requests to use or cancel the skill.
class SkillButton : public ActiveSelection,
                    public engine::SelectorResolver,
                    public engine::MemberAssigner,
                    public engine::NodeLoadedListener {
public:
    // Sizes the stone, label and placeholder arrays and also ends the cost walk, so these stay in
    // step.
    static constexpr int kShownCosts = 3;

    static SkillButton* create();
    bool init() override;

    // slot becomes the index that SelectControl::findSelection compares.
    void initSkill(const std::shared_ptr<Skill>& skill, int side, int slot, IBattleWidgetHost* host);
    bool isManaEnough(const Role& role);
    void updateMana(const Role& role);
    // Sends REQ_UseSkill without comparing the mana first.
    void useSkill();
    void markStealSkill(const Role& role, bool flag);
    bool markTips(const Role& role, bool flag);
    void setStealSkillArrowVisible(bool visible);
    static std::string getStonePic(int colour, bool enough);

    void activeLock() override;
    void disactiveLock() override;
    void cancleLock() override;
    bool onToucheBegin() override;
    void onView() override;

    const std::shared_ptr<Skill>& getSkill() const { return m_skill; }
    bool isReady() const { return m_ready; }
    engine::Sprite* getSkillIcon() const { return m_skillIcon.get(); }
    engine::Sprite* getFrameSprite() const { return m_spKuang.get(); }
    engine::Sprite* getLight() const { return m_spLight.get(); }
    // i must be from 0 to kShownCosts - 1; it is not checked.
    engine::Sprite* getCostStone(int i) const { return m_manaIco[i].get(); }
    engine::LabelAtlas* getCostLabel(int i) const { return m_costLabels[i].get(); }
    engine::Sprite* getStealArrow() const { return m_stealArrow.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    // Protected, so that instances come from create, which the engine's factory serves.
    SkillButton() = default;

private:
    // The skill's first costs in colour order, at most three.
    template <class Visit>
    void forShownCosts(Visit visit) const;
    void showIcon(const std::string& suffix);
    void sendSkillRequest(bool cancel);

    std::shared_ptr<Skill> m_skill;
    // Made in onNodeLoaded and null before it.
    engine::RefPtr<engine::LabelAtlas> m_costLabels[kShownCosts];
    // Not owned. It must stay valid while the button can be touched, or be replaced through
    // initSkill.
    IBattleWidgetHost* m_host = nullptr;
    // False until updateMana first finds the costs covered.
    bool m_ready = false;
    engine::RefPtr<engine::Sprite> m_stealArrow;

    engine::RefPtr<engine::Sprite> m_skillIcon;
    engine::RefPtr<engine::Sprite> m_spKuang;
    engine::RefPtr<engine::Sprite> m_manaIco[kShownCosts];
    // Placeholders whose position and anchor the labels copy.
    engine::RefPtr<engine::Node> m_mana[kShownCosts];
    engine::RefPtr<engine::Sprite> m_spLight;
};
