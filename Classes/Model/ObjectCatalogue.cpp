/*
 * Runs registerCreator for each listed data class and keeps the result in that class's
 * m_initCreator_; the fold works through the list from left to right, and a class left out is not
 * registered here.
 */
#include "Model/ObjectCatalogue.h"

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Model/Board/CBBInit.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/Item.h"
#include "Model/SceneData.h"

namespace {
template <class... Classes>
void registerAll() {
    ((Classes::m_initCreator_ = Classes::registerCreator()), ...);
}
}  // namespace

void registerObjectCatalogue() {
    registerAll<Battle, CBBInit, CardData, Creature, Equipment, Item, Role, SceneData, Skill, Team>();
}
