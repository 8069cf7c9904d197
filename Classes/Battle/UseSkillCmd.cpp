/*
 * Resolves the stored role and skill ids when executed; returns 0 if either is not found, else
 * casts and returns 1.
 */
#include "Battle/UseSkillCmd.h"

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"

int UseSkillCmd::excute(Battle* battle, int targetKind, int target) {
    if (!battle) return 0;
    auto role = battle->findRole(m_roleId);
    auto skill = role ? role->findSkill(m_skillId, false) : nullptr;
    if (!skill) return 0;
    skill->cast(role, targetKind, target);
    return 1;
}
