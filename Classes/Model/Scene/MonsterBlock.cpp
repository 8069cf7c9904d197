#include "Model/Scene/MonsterBlock.h"

#include "Battle/Role.h"
#include "Model/EventOperator.h"
#include "Model/Events/Events.h"
#include "Model/IRoleController.h"

void MonsterBlock::active(Role* role, EventOperator* bus) {
    // The battle is started for the role's player; a role nobody controls
    // has no one to fight for.
    if (!role || !bus || !role->getControl()) return;
    auto start = SEV_StartPveBattle::create();
    start->pid = role->getControl()->getPID();
    start->monsterId = m_monsterId;
    bus->notify(start.get());
}
