/*
 * Turns a unit's raw data into live battle state and runs its upkeep: derived stats, named
 * properties, skill slots, held effects, healing and death. import() fills the base fields and
 * skill slots, and the stat getters work the bonuses in at each call, so no derived value can go
 * stale. Effects enter by addEffect(), age in onNextRound() and leave by removeEffect(). Their
 * hooks and actions may change the unit's own maps and lists while these are being walked, so the
 * walks use copies, swapped-out containers or lookups by id. Results are announced through
 * postEvent(), which needs a bound battle.
 */
#include "Battle/Creature.h"

#include <tinyxml.h>

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "Battle/Actions/SkillAction.h"
#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/ImportedRecords.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/CardData.h"
#include "Model/DataTables.h"
#include "Model/Events/Events.h"
#include "Model/Events/FieldRuns.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "platform/base/Random.h"

namespace {

using Property = Creature::PropertyField;

// The stored properties by key.
const std::unordered_map<std::string, Property>& properties() {
    // Built on the first call: the macro turns each entry of the property list into its key as
    // text and the pointer to the member of the same name, so a property added to the list is
    // found by name without a change here.
    static const std::unordered_map<std::string, Property> s_properties = {
#define CREATURE_PROPERTY(key, initial) {#key, &Creature::key},
#include "Battle/CreatureProperties.def"
#undef CREATURE_PROPERTY
    };
    return s_properties;
}

// The held effects as they were, for walks whose steps can change the map.
// A unit holds a few, so the copy stays off the heap.
using EffectSnapshot = boost::container::small_vector<std::pair<int, std::shared_ptr<SkillEffect>>, 8>;

}  // namespace

Creature::Creature() = default;
Creature::~Creature() = default;

// ---- Derived stats ----

float Creature::getRareRate() const {
    return CardData::getRareRate(m_star);
}
float Creature::getPenTacleValue() const {
    return CardData::getPenTacleValue(m_semiPentacle);
}
float Creature::getAwakeRate() const {
    return CardData::getAwakeValue(m_awake);
}

// Each summon level above the first adds 0.1 to the factor. With a pentacle value of 0 and a rare
// rate of 1, level 6 gives a factor of 1.5, so a value of 100 becomes 150. The fraction is cut
// off.
int Creature::growthBase(int value) const {
    float growth = getPenTacleValue() + 1.0f + (static_cast<float>(m_summonLevel) - 1) * 0.1f;
    return truncated(static_cast<float>(value) * growth * getRareRate());
}

// The rate and mult act on the attack with its bonus, while add comes in after them and is raised
// only by the last percentage. A base of 50 with a bonus of 10, a rate of 150 and mult 1 gives 60
// * 150 / 100 = 90; an add of 5 makes it 95 before m_ADMatiple applies. The product is taken in
// long long because two ints can exceed an int.
int Creature::getDamage(int add, float mult) const {
    int base = growthApplies() ? growthBase(m_ad) : m_ad;
    long long rated = static_cast<long long>(saturatedAdd(base, m_attackAdd)) * m_damage_rate;
    int scaled = truncated(static_cast<float>(rated) * mult / 100.0);
    return percentOf(saturatedAdd(scaled, add), m_ADMatiple);
}

int Creature::getMaxHp() const {
    // Without growth the base HP does not count here, unlike the attack in getDamage(): only
    // m_maxHpAdd goes into the percentage.
    int base = growthApplies() ? growthBase(m_baseHp) : 0;
    return percentOf(saturatedAdd(base, m_maxHpAdd), m_maxHPMatiple);
}

int Creature::getAp() const {
    return percentOf(saturatedAdd(m_ap, m_apAdd), m_APMatiple);
}

int Creature::getBattlePoint() const {
    return truncated((m_level + getPenTacleValue() * 10) * getRareRate() * getAwakeRate());
}

// ---- Property store ----

Creature::PropertyField Creature::propertyField(const std::string& name) {
    auto it = properties().find(name);
    return it == properties().end() ? nullptr : it->second;
}

std::string Creature::getProperty(const std::string& name) const {
    return getProperty(propertyField(name));
}

std::string Creature::getProperty(PropertyField field) const {
    return field ? std::to_string(this->*field) : std::string();
}

void Creature::setProperty(const std::string& name, const std::string& value) {
    Property property = propertyField(name);
    // An unknown key is ignored, and m_reborn cannot be overwritten by name, though addProperty()
    // can still change it. Text that is no number is stored as 0.
    if (!property || property == &Creature::m_reborn) return;
    this->*property = std::atoi(value.c_str());
}

void Creature::addProperty(const std::string& name, const std::string& value) {
    addProperty(propertyField(name), std::atoi(value.c_str()));
}

void Creature::addProperty(PropertyField field, int amount) {
    if (!field) return;
    this->*field = saturatedAdd(this->*field, amount);
    // The field may be the shield itself, which must not go below zero, since getHp() adds it to
    // the HP: taking 30 from a shield of 20 leaves 0, not -10.
    m_addHp = std::max(m_addHp, 0);
}

// A unit without the matching "_rate" property passes at once, without drawing a random number.
// Otherwise a rate of 30 passes when the remainder is below 30, and a rate of 100 or more passes
// on any draw.
bool Creature::checkPropertyByRate(const std::string& name) const {
    std::string rate = getProperty(name + "_rate");
    if (rate.empty()) return true;
    return engine::Random::next() % 100 < std::atoi(rate.c_str());
}

// ---- Import and wire ----

void Creature::import(const TiXmlElement* element) {
    if (!element) return;
    // Read from the element once: every summon of a card imports it again.
    const auto& fields = ImportedRecords::creature(element);
    // A field the element leaves out keeps the value the unit already has.
    auto take = [](const auto& value, auto& field) {
        if (value) field = *value;
    };
    take(fields.id, m_creatureId);
    take(fields.name, m_name);
    if (fields.hp) {
        m_baseHp = *fields.hp;
        m_hp = m_baseHp;
    }
    take(fields.rank, m_rank);
    take(fields.ad, m_ad);
    take(fields.ap, m_ap);
    take(fields.type, m_type);
    take(fields.special, m_special);
    take(fields.pic, m_pic);
    // A positive value bars the unit from attacking, whatever the member's name suggests:
    // canAttack() asks for 0 or less.
    take(fields.disattackable, m_attackable);
    // Slot 0 asks for the first empty slot, so the skills fill the slots in list order; once all
    // six are taken, the rest are dropped.
    for (int skillId : fields.skillIds) equipSkillById(skillId, 0);
    ImportedRecords::appendCopies(fields.ability, m_ability);
    ImportedRecords::appendCopies(fields.rageAbility, m_rageAbility);
    ImportedRecords::appendCopies(fields.deathAbility, m_deathAbility);
    take(fields.awakeKey, m_awakeKey);
}

void Creature::readAbilityList(const TiXmlElement* list, ActionList& into) {
    std::optional<std::string> shownKey;
    ImportedRecords::readAbilityList(list, into, shownKey);
    // A list that sets no key leaves the present one alone.
    if (shownKey) m_awakeKey = *shownKey;
}

// Field lists: the neighbouring ints go in runs (same bytes as field by field).
void Creature::writeTo(OutputStream& out) const {
    // The order of the fields is the format: readFrom() must name the same fields in the same
    // order, or each value after the first difference lands in the wrong member. Held effects and
    // ability lists are not carried.
    writeFields(out, m_objectId, m_side, m_level, m_summonLevel, m_name, m_type, m_rank, m_star,
                m_semiPentacle, m_stamina, m_hp, m_addHp, m_baseHp, m_maxHpAdd, m_ad, m_attackAdd, m_ap,
                m_apAdd, m_damage_rate, m_pic, m_skills, m_creatureId, m_awake, m_gbAttend);
}

void Creature::readFrom(InputStream& in) {
    readFields(in, m_objectId, m_side, m_level, m_summonLevel, m_name, m_type, m_rank, m_star, m_semiPentacle,
               m_stamina, m_hp, m_addHp, m_baseHp, m_maxHpAdd, m_ad, m_attackAdd, m_ap, m_apAdd,
               m_damage_rate, m_pic, m_skills, m_creatureId, m_awake, m_gbAttend);
}

// ---- Skills ----

int Creature::findEmptySlot() const {
    // A slot whose entry holds no skill counts as empty too; 0 says that all six are taken.
    for (int slot = 1; slot <= 6; ++slot) {
        auto it = m_skills.find(slot);
        if (it == m_skills.end() || !it->second) return slot;
    }
    return 0;
}

int Creature::equipSkill(const std::shared_ptr<Skill>& skill, int slot) {
    if (!skill) return 0;
    if (slot == 0) {
        slot = findEmptySlot();
        if (slot == 0) return 0;
    } else {
        if (slot < 1 || slot > 6) return 0;
        auto held = m_skills.find(slot);
        // The old skill's hook runs before the new one is stored and equipped, so its effects on
        // the unit are taken back first. An automatically chosen slot is empty and needs no such
        // step.
        if (held != m_skills.end() && held->second) held->second->onUnequip(this);
    }
    m_skills[slot] = skill;
    skill->onEquip(this);
    return slot;
}

int Creature::equipSkillById(int skillId, int slot) {
    if (skillId == 0) return 0;
    TiXmlElement* data = DataTables::get().skill(skillId);
    if (!data) return 0;
    return equipSkill(ImportedRecords::newSkill(data), slot);
}

int Creature::uneuipSkill(int skillId) {
    for (auto it = m_skills.begin(); it != m_skills.end(); ++it) {
        if (!it->second || it->second->m_id != skillId) continue;
        // This reference keeps the skill alive once its entry is erased, so its hook can still
        // run, and by then the unit no longer lists the skill. The loop must end here, as the
        // iterator is no longer valid.
        auto skill = it->second;
        m_skills.erase(it);
        skill->onUnequip(this);
        return 1;
    }
    return 0;
}

void Creature::uneuipAllSkill() {
    SkillMap skills;
    // Emptied before the hooks run: they see a unit without skills, and whatever they do to
    // m_skills cannot disturb this walk.
    skills.swap(m_skills);
    for (auto& [slot, skill] : skills) {
        if (skill) skill->onUnequip(this);
    }
}

std::shared_ptr<Skill> Creature::findSkill(int skillId, bool ownOnly) const {
    for (const auto& [slot, skill] : m_skills) {
        if (skill && skill->m_id == skillId) return skill;
    }
    if (ownOnly || m_skillSteal <= 0 || !m_battle) return nullptr;
    auto enemyMaster = m_battle->getEnemyRole(m_objectId, 0);
    // Asking for own skills only ends the search there; otherwise two masters who can both steal
    // skills would keep asking each other.
    return enemyMaster ? enemyMaster->findSkill(skillId, true) : nullptr;
}

std::shared_ptr<Skill> Creature::getSkillRand() const {
    if (m_skills.empty()) return nullptr;
    auto it = m_skills.begin();
    std::advance(it, engine::Random::next() % static_cast<long>(m_skills.size()));
    // An entry without a skill can be drawn as well, so the result may be null even when the map
    // is not empty.
    return it->second;
}

int Creature::getAllCanCastSkill(std::map<int, std::list<std::shared_ptr<Skill>>>& groups) {
    for (auto& [slot, skill] : m_skills) {
        if (!skill || !skill->canCast(this)) continue;
        groups[skill->getTotalCost()].push_back(skill);
    }
    // Counts the different costs in the map, not the skills: castable skills costing 3, 3 and 5
    // put into an empty map give 2.
    return static_cast<int>(groups.size());
}

std::shared_ptr<Skill> Creature::getCanCastSkillRand() {
    // The costliest group of getAllCanCastSkill, in slot order, without
    // building the groups: one is drawn from it on every computer move.
    boost::container::small_vector<const std::shared_ptr<Skill>*, 6> costliest;
    // Costs of 3, 5, 5 and 2 go like this: 3 opens the group, the first 5 clears it and takes
    // over, the second 5 joins, and 2 is passed over, leaving two to draw from. The test for an
    // empty group lets the first castable skill set the top whatever its cost.
    int top = 0;
    for (const auto& [slot, skill] : m_skills) {
        if (!skill || !skill->canCast(this)) continue;
        int cost = skill->getTotalCost();
        if (costliest.empty() || cost > top) {
            costliest.clear();
            top = cost;
        }
        if (cost == top) costliest.push_back(&skill);
    }
    if (costliest.empty()) return nullptr;
    return *costliest[engine::Random::next() % static_cast<long>(costliest.size())];
}

// ---- HP, notices and abilities ----

void Creature::recover(int mode) {
    // Only mode -1 has an effect; it fills the HP to the current maximum.
    if (mode == -1) m_hp = getMaxHp();
}

void Creature::resetHp() {
    recover(-1);
    auto event = EV_PropertyChange::create();
    event->objId = m_objectId;
    event->name = "m_hp";
    event->value = std::to_string(m_hp);
    postEvent(event);
}

void Creature::postEvent(const std::shared_ptr<GameEvent>& event) {
    if (m_battle) m_battle->broadcast(event);
}

void Creature::runAbility(const ActionList& actions) {
    SkillActionContex context;
    context.kind = CK_ABILITY;
    context.unit = this;
    // A copy: an action may change the list it came from.
    ActionSnapshot running(actions.begin(), actions.end());
    for (auto& action : running) action->exec(this, context, 0, m_objectId, false);
}

void Creature::onSommonExec() {
    runAbility(m_ability);
}

void Creature::onRage() {
    runAbility(m_rageAbility);
}

std::shared_ptr<Team> Creature::getOwnTeam() const {
    return m_battle ? m_battle->getTeam(m_side) : nullptr;
}

std::shared_ptr<Role> Creature::getOwnMaster() const {
    return ownMaster();
}

const std::shared_ptr<Role>& Creature::ownMaster() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::shared_ptr<Role> s_none;
    if (!m_battle) return s_none;
    // The master is the first role in the team's list.
    const auto& team = m_battle->getTeam(m_side);
    return team && !team->m_roles.empty() ? team->m_roles.front() : s_none;
}

// ---- Status effects ----

namespace {

void postTriger(Creature* unit, int effectId) {
    auto event = NTF_TrigerEffect::create();
    event->creatureId = unit->m_objectId;
    event->effectId = effectId;
    unit->postEvent(event);
}

void postAwake(Creature* unit) {
    auto event = NTF_TrigerAwake::create();
    event->creatureId = unit->m_objectId;
    unit->postEvent(event);
}

}  // namespace

void Creature::addEffect(int effectId, Creature* caster, const std::shared_ptr<SkillEffect>& tmpl) {
    if (!caster) return;
    TiXmlElement* data = DataTables::get().effect(effectId);
    if (!data) return;
    // Tested before the held effect: a held debuff cannot be stacked either.
    if (m_magic_risist > 0 && ImportedRecords::effect(data).isDebuff()) {
        // The notice goes out only if the resistance is itself a held effect. The refusal also
        // removes the effect EF_RESIST_REFUSED, and the debuff is never created.
        trigerEffect(EF_MAGIC_RESIST);
        removeEffect(EF_RESIST_REFUSED, true);
        return;
    }
    // A second use of the same id finds the effect already held and activates that same object
    // again, so there is one entry for each id.
    auto& held = m_effects[effectId];
    if (!held) held = ImportedRecords::newEffect(data);
    // onActive() may change the map and leave the reference above dangling, so the rest of the
    // method works on its own pointer.
    auto effect = held;
    // The caster's stats are recorded as they are now, before activation can use them; a later
    // caster of the same effect overwrites them.
    effect->m_casterId = caster->m_objectId;
    effect->m_casterAp = caster->getAp();
    effect->m_casterAd = caster->getDamage(0, 1.0f);
    effect->m_effectRate = caster->m_skillEffectRate;
    effect->onActive(this, tmpl);

    auto event = NTF_AddEffect::create();
    event->casterId = caster->m_objectId;
    event->targetId = m_objectId;
    event->effectId = effectId;
    event->stacks = effect->m_stacks;
    postEvent(event);

    if (m_hast > 0 && findEffect(EF_SUMMONING_SICKNESS)) {
        trigerEffect(EF_HASTE);
        removeEffect(EF_SUMMONING_SICKNESS, true);
    }
}

// Returns the position after the effect, for callers that walk the map. With end set, setEnd()
// comes before onRemove(), and the notice follows both, so it carries the stacks that are left.
Creature::EffectMap::iterator Creature::removeEffect(int effectId, bool end) {
    auto it = m_effects.find(effectId);
    if (it == m_effects.end()) return it;
    auto effect = it->second;
    if (end) effect->setEnd();
    effect->onRemove(this);

    auto event = NTF_RemoveEffect::create();
    event->creatureId = m_objectId;
    event->effectId = effectId;
    event->stacks = effect->m_stacks;
    postEvent(event);

    // The undo may have changed the map: look the effect up again.
    it = m_effects.find(effectId);
    // Gone, or replaced by another object under the same id: the new one must not be erased in
    // place of the old.
    if (it == m_effects.end() || it->second != effect) return m_effects.upper_bound(effectId);
    // An effect that still has stacks stays held, so a call does not guarantee that the id is
    // gone.
    if (effect->m_stacks > 0) return std::next(it);
    return m_effects.erase(it);
}

std::shared_ptr<SkillEffect> Creature::findEffect(int effectId) const {
    auto it = m_effects.find(effectId);
    return it == m_effects.end() ? nullptr : it->second;
}

bool Creature::holdsDebuff() const {
    return std::any_of(m_effects.begin(), m_effects.end(),
                       [](const auto& entry) { return entry.second && entry.second->m_isBuff == 2; });
}

void Creature::setEffectMutiple(int effectId, int stacks) {
    // Changes the count alone: no notice is posted, and an effect set to 0 stays in the map.
    if (auto effect = findEffect(effectId)) effect->m_stacks = stacks;
}

void Creature::trigerEffect(int effectId) {
    if (findEffect(effectId)) postTriger(this, effectId);
}

void Creature::trigerAwake(int creatureId) {
    if (creatureId == m_creatureId && m_awake > 0) postAwake(this);
}

void Creature::trigerAwakeByKey(const std::string& key) {
    // The test for an empty key keeps units without one from answering an empty key.
    if (!m_awakeKey.empty() && m_awakeKey == key && m_awake > 0) postAwake(this);
}

void Creature::onAttack() {
    removeEffectsWhere([](const SkillEffect& effect) { return effect.m_removeWhenAttack; });
}

void Creature::removeAllEffect() {
    removeEffectsWhere([](const SkillEffect&) { return true; });
    // Effects an undo gave back in the meantime go as well, lowest id first.
    while (!m_effects.empty()) {
        int id = m_effects.begin()->first;
        removeEffect(id, true);
        // removeEffect() keeps an effect that has stacks left; without this erase the loop would
        // meet the same id forever.
        if (m_effects.count(id)) m_effects.erase(id);
    }
}

void Creature::onNextRound() {
    if (!isDie() && getHpReg() > 0) heal(getHpReg(), m_objectId, HS_ATTACK, 0);
    // Time passes for the whole map before anything expires, so an effect that a removal adds
    // below has not been aged in this round.
    for (auto& [id, effect] : m_effects) {
        if (effect) effect->timePass(1);
    }
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        int id = it->first;
        auto effect = it->second;
        // A duration of -1 never runs out. Expiry passes false, so setEnd() is not called as it is
        // in a forced removal.
        if (effect && effect->m_duration != -1 && effect->hasPassed()) removeEffect(id, false);
        it = m_effects.upper_bound(id);
    }
}

void Creature::onNextActionPerRound() {
    // The copy fixes who takes part: effects added during the pass wait for the next one, and a
    // new object under an old id is not taken for the one copied.
    EffectSnapshot snapshot(m_effects.begin(), m_effects.end());
    for (auto& [id, effect] : snapshot) {
        // Effects removed by an earlier effect's actions in this pass are skipped.
        auto held = findEffect(id);
        if (held && held == effect) held->setActionPerRound();
    }
}

void Creature::heal(int amount, int healerId, int source, int skillIndex) {
    // The dead are not healed back into the battle; only "m_reborn" revives.
    if (isDie()) return;
    // Heal rates and amounts from another device can be anything.
    int gained = percentOf(amount, std::max(getHealRate(), 0));
    // The HP stops at the maximum, but the event reports the whole amount: at 90 of 100 HP, a heal
    // of 30 leaves 100 and is sent as damage -30.
    m_hp = std::min(saturatedAdd(m_hp, gained), getMaxHp());
    auto event = EV_Attack::create();
    event->attackerId = healerId;
    event->source = source;
    event->skillIndex = skillIndex;
    // Negated in long long, because the lowest int has no positive counterpart.
    event->damage = clampToInt(-static_cast<long long>(gained));
    event->targetId = m_objectId;
    event->targetHp = m_hp;
    event->shieldLeft = m_addHp;
    postEvent(event);
}

void Creature::die() {
    dieAsCreature();
}

void Creature::dieAsCreature() {
    if (m_deathDone) return;
    // Set before any action runs, so a death action that kills the unit again does not start the
    // sequence over.
    m_deathDone = true;
    // Never cleared: whatever raises its HP later, the unit stays dead.
    m_dead = true;
    ActionList deathActions;
    // Taken out of the unit first, so each death action runs at most once and the walk does not
    // depend on the member list.
    deathActions.swap(m_deathAbility);
    runAbility(deathActions);
    EffectSnapshot effects(m_effects.begin(), m_effects.end());
    for (auto& [id, effect] : effects) {
        if (!effect) continue;
        // The dying unit's own rate replaces the caster's, which addEffect() had stored.
        effect->m_effectRate = m_skillEffectRate;
        effect->onCreatureDie(this);
    }
    auto event = EV_CreatureDie::create();
    event->creatureId = m_objectId;
    postEvent(event);
}

void Creature::activeAwakeEffect() {
    // The previous awake actions are undone first, so that calling this again does not stack their
    // results.
    removeAwakeEffect();
    if (m_awake <= 0) return;
    const TiXmlElement* data = DataTables::get().awake(m_creatureId, m_awake);
    if (!data) return;
    ActionList active;
    readAbilityList(data->FirstChildElement("Active"), active);
    SkillActionContex context;
    context.kind = CK_ABILITY;
    context.unit = this;
    for (auto& action : active) {
        action->exec(this, context, 0, m_objectId, false);
        // Kept so that removeAwakeEffect() can run the same objects again to undo them.
        m_awakeActions.push_back(action);
    }
    readAbilityList(data->FirstChildElement("DeathActive"), m_deathAbility);
}

void Creature::removeAwakeEffect() {
    ActionList actions;
    // The member list is empty before the undo starts, so a second call finds nothing to undo. The
    // final true asks for the undo, where activation passes false.
    actions.swap(m_awakeActions);
    SkillActionContex context;
    for (auto& action : actions) action->exec(this, context, 0, m_objectId, true);
}
