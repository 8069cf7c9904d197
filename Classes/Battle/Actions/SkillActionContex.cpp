/*
 * Picks the source of an action's numbers by kind. A kind whose pointer is null falls through to
 * the default, 0 or a rate of 100.
 */
#include "Battle/Actions/SkillActionContex.h"

#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"

int SkillActionContex::getSkillIndex() const {
    if (kind == CK_SKILL && skill) return skill->m_id;
    if (kind == CK_EFFECT && effect) return effect->m_id;
    return 0;
}

int SkillActionContex::getAp() const {
    if (kind == CK_SKILL && skill) return skill->m_notedAp;
    // Skills and effects answer with values stored in them, while an ability asks its unit at the
    // time of the call.
    if (kind == CK_EFFECT && effect) return effect->m_casterAp;
    if (kind == CK_ABILITY && unit) return unit->getAp();
    return 0;
}

int SkillActionContex::getAd() const {
    if (kind == CK_SKILL && skill) return skill->m_notedAd;
    if (kind == CK_EFFECT && effect) return effect->m_casterAd;
    if (kind == CK_ABILITY && unit) return unit->getDamage(0, 1.0f);
    return 0;
}

int SkillActionContex::getSkillEffectRate() const {
    if (kind == CK_EFFECT && effect) return effect->m_effectRate;
    if (kind == CK_ABILITY && unit) return unit->m_skillEffectRate;
    // 100 is the neutral percentage, which a skill cast gets too.
    return 100;
}
