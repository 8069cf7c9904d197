#pragma once

#include <memory>
#include <string>

#include "platform/base/Geometry.h"

class CardInfo;
class Creature;
class CreatureCard;
class Role;
class Skill;

namespace engine {
class Node;
}

// What the battle widgets (cards, skill buttons) ask of the battle screen
// that hosts them. The screen draws its heroes itself, so a hero's card
// forwards its presentations here, and every presentation that holds the
// playback queue ends with endAttack or endCastSpell. Widgets keep the host
// as a plain pointer: the screen owns them and outlives their actions.
class IBattleWidgetHost {
public:
    virtual ~IBattleWidgetHost() = default;

    // The screen layer: the card-detail popup's parent and the space of the
    // arrow tips.
    virtual engine::Node* getHostNode() = 0;
    // The screen's card-detail popup; null when it has none.
    virtual CardInfo* getCardInfo() = 0;

    virtual void updateRoleInfo(const std::shared_ptr<Role>& role) = 0;
    virtual void refreshBuff(const std::shared_ptr<Role>& role) = 0;
    virtual void roleActiveLock(const std::shared_ptr<Role>& role) = 0;
    virtual void roleHideLock(const std::shared_ptr<Role>& role) = 0;
    virtual void roleBeAttack(const std::shared_ptr<Role>& role, int damage, int hitAnimation,
                              const std::string& hitSound) = 0;
    virtual void roleAttack(const std::shared_ptr<Role>& role) = 0;
    virtual void roleDie(const std::shared_ptr<Creature>& creature) = 0;
    virtual void effAction(const std::shared_ptr<Creature>& creature, int animationId) = 0;
    // 1 when the unit is on the local player's side, 2 otherwise, -1 for none.
    virtual int getMySide(const std::shared_ptr<Creature>& creature) = 0;
    // Release the playback record of the cast and of the attack.
    virtual void endCastSpell() = 0;
    virtual void endAttack() = 0;

    virtual void preUseSkill(const std::shared_ptr<Skill>& skill) = 0;
    virtual void viewSkill(const std::shared_ptr<Skill>& skill, int side) = 0;
    // True when all four of the local player's creature slots are occupied.
    virtual bool checkSummonSlot() = 0;
    // A point in the host node's space.
    virtual void onSetAutoArrowTips(const engine::Point& point, int kind) = 0;
};
