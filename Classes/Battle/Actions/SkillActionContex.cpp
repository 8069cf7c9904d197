#include "Battle/Actions/SkillActionContex.h"

#include "Battle/Creature.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"

int SkillActionContex::getSkillIndex() const {
    if (kind == 1 && skill) return skill->m_id;
    if (kind == 2 && effect) return effect->m_id;
    return 0;
}

int SkillActionContex::getAp() const {
    if (kind == 1 && skill) return skill->m_notedAp;
    if (kind == 2 && effect) return effect->m_casterAp;
    if (kind == 3 && unit) return unit->getAp();
    return 0;
}

int SkillActionContex::getAd() const {
    if (kind == 1 && skill) return skill->m_notedAd;
    if (kind == 2 && effect) return effect->m_casterAd;
    if (kind == 3 && unit) return unit->getDamage(0, 1.0f);
    return 0;
}

int SkillActionContex::getSkillEffectRate() const {
    if (kind == 2 && effect) return effect->m_effectRate;
    if (kind == 3 && unit) return unit->m_skillEffectRate;
    return 100;
}
