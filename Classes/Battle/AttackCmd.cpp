/*
 * Looks up the target role by object id and deals it the stored damage as a physical attack.
 */
#include "Battle/AttackCmd.h"

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Role.h"

int AttackCmd::excute(Battle* battle, int, int target) {
    auto unit = battle ? battle->findRole(target) : nullptr;
    if (!unit) return 0;
    unit->beAttack(m_attackerId, m_damage, HS_ATTACK, 0, DT_PHYSICAL, false);
    return 1;
}
