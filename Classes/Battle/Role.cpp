/*
 * Works out a hero's fighting numbers from level, attribute points, power and gear, and carries
 * out its attacks, death, growth and transfer. The stat getters compute from the fields on each
 * call, so a changed level or attribute shows at once. Gem and fate effects instead run actions on
 * the role and keep them in a list, so each activation needs its matching removal before the next
 * one, or the actions pile up. Attacks and deaths go through the battle's teams, and notices leave
 * by postEvent.
 */
#include "Battle/Role.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/SkillAction.h"
#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/ImportedRecords.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/CardData.h"
#include "Model/DataTables.h"
#include "Model/Equipment.h"
#include "Model/Events/Events.h"
#include "Model/Events/FieldRuns.h"
#include "Model/IClientLogic.h"
#include "Model/IRoleController.h"
#include "Model/InputStream.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/OutputStream.h"
#include "Model/SceneData.h"
#include "Model/XmlRead.h"

Role::Role() : m_items(std::make_shared<ItemManager>()) {
    // An import leaves a field alone when its attribute is absent, so the name and HP set here
    // stand for an element that omits them.
    m_name = "Hero";
    m_hp = 300;
    m_baseHp = 300;
    m_ap = 100;
    m_mana[0] = 0;
    m_manaBonus[0] = 100;
    resetMana();
}

Role::~Role() = default;

// ---- Stats ----

int Role::getLevel() const {
    // An override of 1 or more wins even in live PvP, which otherwise puts every hero at level 50
    // whatever its own level.
    if (m_levelOverride >= 1) return m_levelOverride;
    if (m_livePvP) return 50;
    return m_level;
}

// Below power 1 the base HP grows by 8 percent for each level above the first and for each point
// of m_mag_w: 300 at level 11 with 5 points gives 300 + 240 + 120 = 660, and live PvP adds 1000.
// From power 1 on, level and points drop out and each further power adds 20 percent, so power 6
// turns 300 into 600. The flat bonus joins before the multiplier, which therefore scales it too.
int Role::getMaxHp() const {
    int base = 0;
    float baseHp = static_cast<float>(m_baseHp);
    if (power() < 1) {
        base = clampToInt((m_livePvP ? 1000LL : 0LL) + m_baseHp +
                          truncated(baseHp * (static_cast<float>(getLevel()) - 1) * 8 / 100) +
                          truncated(baseHp * static_cast<float>(m_mag_w) * 8 / 100));
    } else {
        base = truncated(baseHp * ((static_cast<float>(power()) - 1) * 0.2f + 1));
    }
    return percentOf(saturatedAdd(base, m_maxHpAdd), m_maxHPMatiple);
}

// Same shape as getMaxHp, but a level adds 4 percent and a point of m_mag_r adds 8: 100 at level
// 11 with 5 points gives 100 + 40 + 40 = 180.
int Role::getAp() const {
    int base = 0;
    float ap = static_cast<float>(m_ap);
    if (power() < 1) {
        base = clampToInt(static_cast<long long>(m_ap) +
                          truncated(ap * (static_cast<float>(getLevel()) - 1) * 4 / 100) +
                          truncated(ap * static_cast<float>(m_mag_r) * 8 / 100));
    } else {
        base = truncated(ap * ((static_cast<float>(power()) - 1) * 0.2f + 1));
    }
    return percentOf(saturatedAdd(base, m_apAdd), m_APMatiple);
}

// Adds the hero's growth on top of the plain unit's damage. With m_ad, m_damage_rate and
// m_ADMatiple at 100 and mult 1, level 11 and 5 points of m_mag_w add 40 + 20 = 60. The damage
// rate scales the level part but not the attribute part.
int Role::getDamage(int add, float mult) const {
    int base = Creature::getDamage(add, mult);
    float rated = static_cast<float>(m_ad) * m_damage_rate / 100;
    float extra = 0;
    if (power() < 1) {
        extra = (rated * (static_cast<float>(getLevel()) - 1) * 4 / 100 +
                 static_cast<float>(m_ad) * m_mag_w * 4 / 100) *
                mult;
    } else {
        // Counts the full power rather than power less one as HP and AP do, so power 1 already
        // adds 20 percent.
        extra = rated * power() * 20 / 100 * mult;
    }
    return saturatedAdd(base, truncated(extra * static_cast<float>(m_ADMatiple) / 100));
}

// Each point of m_mag_bk restores 0.08 percent of maximum HP: 10 points at 1000 HP add 8. Since it
// reads getMaxHp, HP bonuses raise it as well.
int Role::getHpReg() const {
    return m_hpReg + truncated(getMaxHp() * 0.8f * m_mag_bk / 1000);
}

// Power alone decides the points when it is set: power 3 gives 1200. Otherwise attributes, level,
// gear and deck cards are summed in 64 bits and clamped only at the end, so that no partial sum
// overflows.
int Role::getBattlePoint() const {
    if (power() > 0) return clampToInt(power() * 100LL + 900);
    long long points =
        (static_cast<long long>(m_mag_w) + m_mag_r + m_mag_b + 5LL * m_mag_g + m_mag_bk + getLevel()) * 20 +
        1000;
    for (const auto& [part, piece] : m_equipment) {
        // A piece at level 1 and power 1 adds 40 + 200 - 240 = 0, so only what lies beyond that
        // counts.
        if (piece) points += piece->m_level * 40LL + piece->m_power * 200LL - 240;
    }
    for (const auto& [slot, card] : m_deck) {
        if (card) points += card->m_level * 20LL + card->m_star * 100LL;
    }
    return clampToInt(points);
}

// ---- Controllers and notices ----

void Role::setControl(IRoleController* controller) {
    m_controller = controller;
    // Detaching with null keeps the last player id.
    if (controller) m_pid = controller->getPID();
}

void Role::notify(const std::shared_ptr<GameEvent>& event) {
    if (m_controller) m_controller->notify(event);
    if (m_autoPlay && m_backController) m_backController->notify(event);
}

void Role::postEvent(const std::shared_ptr<GameEvent>& event) {
    // The battle takes precedence over the scene; with neither set the event is dropped.
    if (m_battle) {
        m_battle->broadcast(event);
    } else if (m_scene) {
        m_scene->postEvent(event);
    }
}

// ---- Experience and attributes ----

int Role::getLvUpExp() const {
    return DataTables::get().levelUpExp(m_level);
}

void Role::lvUp() {
    // The cost must be taken before the level rises, because getLvUpExp reads the current level.
    m_exp -= getLvUpExp();
    m_level += 1;
    m_skillPoint += 5;
    m_enegy += 20;
}

void Role::addExp(int amount) {
    m_exp += amount;
    int levels = 0;
    // The need is read again after each level, and -1 from the table ends the climb. With needs of
    // 100 and then 150, 260 points give two levels and leave 10.
    for (int need = getLvUpExp(); need != -1 && m_exp >= need; need = getLvUpExp()) {
        lvUp();
        ++levels;
    }
    IClientLogic* logic = IClientLogic::getInstance();
    if (!logic) return;
    if (levels > 0) {
        auto event = EV_UserLevelUp::create();
        event->levels = levels;
        logic->notifyLocal(event);
    }
    // Also called with 0, so a gain without a level replaces the count of an earlier one.
    logic->setLevelsGained(levels);
}

// Attributes are numbered in the order of s_manaColours, white to dark; any other number reads as
// 0.
int Role::getAttributeLevel(int attribute) const {
    switch (attribute) {
        case 1:
            return m_mag_w;
        case 2:
            return m_mag_r;
        case 3:
            return m_mag_b;
        case 4:
            return m_mag_g;
        case 5:
            return m_mag_bk;
        default:
            return 0;
    }
}

std::string Role::getAttributeTitle(int attribute) const {
    static const char* const s_titles[] = {"Write Magic", "Red Magic", "Blue Magic", "Green Magic",
                                           "Dark Magic"};
    if (attribute < 1 || attribute > 5) return std::string();
    return DataTables::get().uiMessage(s_titles[attribute - 1]);
}

std::string Role::getAttributeDesc(int attribute, int extra) const {
    static const char* const s_headings[] = {"Write Magic Desc", "Red Magic Desc", "Blue Magic Desc",
                                             "Green Magic Desc", "Dark Magic Desc"};
    if (attribute < 1 || attribute > 5) return std::string();
    auto& tables = DataTables::get();
    auto line = [&](const char* label, int value, bool percent) {
        return tables.uiMessage(label) + "+" + std::to_string(value) + (percent ? "%\r\n" : "\r\n");
    };
    // Shows the totals as they would be with extra points added, not the gain alone. The HP, AP
    // and HPReg lines repeat the rates of getMaxHp, getAp and getHpReg, so a rate changed there
    // has to change here as well.
    int p = extra + getAttributeLevel(attribute);
    std::string text = tables.uiMessage(s_headings[attribute - 1]) + "\r\n";
    switch (attribute) {
        case 1:
            text += line("HP", truncated(static_cast<float>(m_baseHp) * p * 8 / 100), false);
            text += line("Attack", truncated(static_cast<float>(m_ad) * p * 8 / 100), false);
            break;
        case 2:
            text += line("AP", truncated(static_cast<float>(m_ap) * p * 8 / 100), false);
            break;
        case 3:
            text += line("MaxMP", truncated(p / 5.0), false);
            text += line("MPGain", p, true);
            break;
        case 4:
            text += line("BattlePoint", truncated(p * 40.0), false);
            text += line("AgiAction", truncated(p * 0.5), true);
            break;
        // Only attribute 5 gets here, since the range was checked above.
        default:
            text += line("HPReg", truncated(p * 0.8 * getMaxHp() / 1000), false);
            text += line("HealTakeRate", p, true);
            break;
    }
    return text;
}

// ---- Equipment, cards and quests ----

void Role::changeEquipment(const std::shared_ptr<Equipment>& piece) {
    // The worn piece is taken off before the new one goes on. When the same piece is already
    // stored under its part, it gets onUnEquip and then onEquip.
    if (!piece) return;
    auto& worn = m_equipment[piece->m_part];
    if (worn) worn->onUnEquip(this);
    worn = piece;
    piece->onEquip(this);
}

void Role::SetEquipCard(int slot, const std::shared_ptr<CardData>& card) {
    // A null card leaves its slot in the map with an empty pointer, which is why readers of the
    // deck test the card as well as the slot.
    if (slot >= 0 && slot <= 3) m_deck[slot] = card;
}

int Role::findSceneQuest(int id) const {
    int index = 0;
    for (int quest : m_sceneQuests) {
        if (quest == id) return index;
        ++index;
    }
    return -1;
}

// Runs each action at once and keeps the same object, because undoActions later calls exec on it
// with the last argument true. Entries the factory does not know are skipped.
void Role::applyActions(const TiXmlElement* active, ActionList& kept) {
    if (!active) return;
    SkillActionContex context;
    for (auto* entry = active->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        auto action = ActionFactory::createIns(entry->ValueStr());
        if (!action) continue;
        action->import(entry);
        action->checkNeedShow(entry, this);
        action->exec(this, context, 0, m_objectId, false);
        kept.push_back(action);
    }
}

void Role::undoActions(ActionList& kept) {
    ActionList actions;
    // Emptying the kept list first means a second undo finds nothing to reverse, and actions run
    // in the order they were applied.
    actions.swap(kept);
    SkillActionContex context;
    for (auto& action : actions) action->exec(this, context, 0, m_objectId, true);
}

void Role::onActiveGemEffect() {
    // Gems of the same effect id add up across the pieces of parts 0 to 2 before any level is
    // chosen.
    std::map<int, int> sums;
    for (int part = 0; part <= 2; ++part) {
        auto it = m_equipment.find(part);
        if (it == m_equipment.end() || !it->second) continue;
        for (const auto& gem : it->second->m_gems) {
            if (!gem) continue;
            for (const auto& [id, attr] : gem->m_gemEffects) sums[id] += attr;
        }
    }
    for (const auto& [id, sum] : sums) {
        const TiXmlElement* data = DataTables::get().gemEffect(id);
        // A missing row ends the pass, HP refill included.
        if (!data) return;
        const TiXmlElement* levels = data->FirstChildElement("levels");
        const TiXmlElement* reached = nullptr;
        for (auto* level = levels ? levels->FirstChildElement("level") : nullptr; level;
             level = level->NextSiblingElement("level")) {
            // The last level whose attr is within the sum wins, so the levels need to stand in
            // rising order. With levels at 5, 10 and 20, a sum of 12 applies the one at 10 alone.
            if (xml::intOr(level, "attr", 0) <= sum) reached = level;
        }
        if (reached) applyActions(reached->FirstChildElement("Active"), m_gemActions);
    }
    recover(-1);
}

void Role::onRemoveGemEffect() {
    undoActions(m_gemActions);
}

// Each deck card may bring lines that apply only when all their condition cards are owned. Owned
// means present among the fate cards, or in the deck with at least 5 stars, so a weaker deck card
// can bring a line without counting towards one.
void Role::onActiveFateCardEffect() {
    std::set<int> owned;
    for (const auto& [slot, card] : m_fateCards) {
        if (card) owned.insert(card->m_cardIndex);
    }
    for (const auto& [slot, card] : m_deck) {
        if (card && card->m_star >= 5) owned.insert(card->m_cardIndex);
    }
    for (int slot = 0; slot < static_cast<int>(m_deck.size()); ++slot) {
        auto it = m_deck.find(slot);
        if (it == m_deck.end() || !it->second) continue;
        const TiXmlElement* data = DataTables::get().fateEffect(it->second->m_cardIndex);
        const TiXmlElement* lines = data ? data->FirstChildElement("lines") : nullptr;
        for (auto* line = lines ? lines->FirstChildElement("line") : nullptr; line;
             line = line->NextSiblingElement("line")) {
            const TiXmlElement* conditions = line->FirstChildElement("conditions");
            bool any = false;
            bool all = true;
            for (auto* condition = conditions ? conditions->FirstChildElement("condition") : nullptr;
                 condition; condition = condition->NextSiblingElement("condition")) {
                any = true;
                all = all && owned.count(xml::intOr(condition, "cardIndex", 0)) > 0;
            }
            // A line without conditions leaves all true, so any is needed to keep it from
            // applying.
            if (any && all) applyActions(line->FirstChildElement("Active"), m_fateActions);
        }
    }
    recover(-1);
    auto team = getOwnTeam();
    if (!team) return;
    for (auto& [slot, creature] : team->m_creatures) {
        if (creature) creature->recover(-1);
    }
}

void Role::onRemoveFateCardEffect() {
    undoActions(m_fateActions);
}

// ---- Attack and death ----

void Role::attack(int add, bool toMaster, int percent) {
    if (!m_battle) return;
    auto enemy = m_battle->getTeam(m_side == 1 ? 2 : 1);
    if (!enemy) return;
    // The damage is fixed once for the whole attack; percent 50 passes a multiplier of 0.5.
    int damage = getDamage(add, static_cast<float>(percent / 100.0));
    if (m_tramp > 0) trigerEffect(EF_TRAMPLE);
    std::shared_ptr<Creature> hit;
    do {
        if (!isDie() && m_lifeDraw > 0) {
            trigerEffect(EF_LIFE_DRAW);
            // Life draw is reckoned from the damage each blow sets out with, before the target
            // answers, so a trampling attack heals again for every blow.
            heal(damage * m_lifeDraw / 100, m_objectId, HS_ATTACK, 0);
        }
        auto first = enemy->getFirstCreature();
        if (toMaster || !first) {
            // A blow at the master, direct or because no creature is left, sets the damage to 0
            // and so ends the loop.
            if (auto master = enemy->getRoleByIndex(0))
                master->beAttack(m_objectId, damage, HS_ATTACK, 0, DT_PHYSICAL, false);
            damage = 0;
        } else {
            damage = first->beAttack(m_objectId, damage, HS_ATTACK, 0, DT_PHYSICAL, false);
            // Holding the pointer keeps the creature alive until the loop's test, so its address
            // cannot be taken by another creature in between.
            hit = std::move(first);
        }
        // The overflow goes on to the next creature: one that outlived its
        // blow (reborn, or losing less than the blow) is not hit again.
    } while (m_tramp > 0 && damage > 0 && enemy->getFirstCreature() != hit);
    onAttack();
    // The class effect needs a full-strength attack aimed at the master; trample that merely
    // spills over to the master does not give it.
    if (toMaster && percent >= 100) classAttackEffect();
}

void Role::classAttackEffect() {
    if (!m_battle) return;
    auto own = m_battle->getTeam(m_side);
    auto enemy = m_battle->getTeam(m_side == 1 ? 2 : 1);
    auto give = [this](const std::shared_ptr<Team>& team, int effectId) {
        if (team) team->addTeamEffect(effectId, this, false, 0, 0, nullptr);
    };
    switch (m_party) {
        case 1:
            give(own, TE_CLASS_1);
            break;
        case 2:
            give(enemy, TE_CLASS_2_ENEMY);
            break;
        case 3:
            addEffect(EF_CLASS_3, this, nullptr);
            break;
        case 4:
            if (!own) break;
            for (int slot = 0; slot < Team::s_slots; ++slot) {
                // Looking up each slot anew keeps the loop valid even if onRage changes the
                // creature map.
                auto it = own->m_creatures.find(slot);
                if (it != own->m_creatures.end() && it->second) it->second->onRage();
            }
            break;
        case 5:
            give(own, TE_CLASS_5);
            give(enemy, TE_CLASS_5_ENEMY);
            break;
        default:
            break;
    }
}

void Role::die() {
    if (m_dead) return;
    // Set before any event goes out, so a death reported again while these are handled returns at
    // once.
    m_dead = true;
    // A hero with a backup but no battle is only marked dead; the rest of the handover needs the
    // battle's teams.
    if (m_backupRole && !m_battle) return;
    // A friend stands in only for side 1's master; anyone else with a
    // backup from the wire dies as if it had none.
    if (!m_backupRole || m_battle->getTeam(1)->getRoleByIndex(0).get() != this) {
        dieAsCreature();
        auto event = EV_RoleDie::create();
        event->roleId = m_objectId;
        postEvent(event);
        if (m_battle) m_battle->postEvent(event);
        return;
    }
    auto backup = EV_FriendBackup::create();
    backup->fallenRoleId = m_objectId;
    m_battle->postEvent(backup);
    // The battle server seats the backup while handling the in-server notice.
    backup->backupRoleId = m_backupRole->m_objectId;
    backup->backupPlayerId = m_backupRole->m_pid;
    postEvent(backup);
    m_battle->postEvent(EV_FriendBackupSommon::create());
    auto team = m_battle->getTeam(1);
    if (!team) return;
    team->addTeamEffect(TE_FRIEND_BACKUP, m_backupRole.get(), false, 0, 0, nullptr);
    if (m_friendhood > 0) {
        team->addTeamEffect(TE_FRIENDHOOD, m_backupRole.get(), false, 0, 0, nullptr);
        // Each full 10 of friendhood adds a stack, up to 10: 35 gives the base effect and 3
        // stacks, 250 gives 10.
        for (int i = std::min(m_friendhood / 10, 10); i > 0; --i) {
            team->addTeamEffect(TE_FRIENDHOOD_STACK, m_backupRole.get(), false, 0, 0, nullptr);
        }
    }
    // Comes after the team effects, so that they are already in place when HP is reset.
    team->resetHp();
}

void Role::leaveBattle() {
    removeAllEffect();
    for (auto& [colour, amount] : m_mana) amount = 0;
    // A fallen hero counts from 0, not from its negative HP: -20 with 15 points of m_mag_bk leaves
    // 0 + 30 + 10 = 40.
    m_hp = clampToInt(static_cast<long long>(std::max(m_hp, 0)) + 2LL * m_mag_bk + 10);
}

// ---- Import and wire ----

void Role::import(const TiXmlElement* element) {
    if (!element) return;
    Creature::import(element);
    // Clears whatever rank the base import read, so a hero's rank does not come from its element.
    m_rank = 0;
    // Read from the element once, as the unit's own attributes are.
    const auto& fields = ImportedRecords::creature(element);
    if (fields.demo) m_demo = *fields.demo;
    int slot = 0;
    for (int cardIndex : fields.equipCardIds) {
        auto card = std::make_shared<CardData>();
        card->m_slot = -1;
        card->m_cardIndex = cardIndex;
        // Cards fill the deck from slot 0 in list order; slots past the listed ones keep what they
        // held.
        m_deck[slot++] = card;
    }
}

// The stream carries no field names here, so the list and its order must match readFrom exactly; a
// new field goes at the same place in both.
void Role::writeTo(OutputStream& out) const {
    Creature::writeTo(out);
    writeFields(out, m_pid, m_exp, m_skillPoint, m_party, m_mag_w, m_mag_b, m_mag_g, m_mag_r, m_mag_bk,
                m_manaBonus, m_mana, m_equipment, m_deck, m_demo, m_livePvP, m_levelOverride, m_spireCards,
                m_fateCards, m_backupRole, m_friendhood, m_friendUid);
}

void Role::readFrom(InputStream& in) {
    Creature::readFrom(in);
    // Dropped before reading, so nothing of an earlier backup carries over.
    m_backupRole.reset();
    readFields(in, m_pid, m_exp, m_skillPoint, m_party, m_mag_w, m_mag_b, m_mag_g, m_mag_r, m_mag_bk,
               m_manaBonus, m_mana, m_equipment, m_deck, m_demo, m_livePvP, m_levelOverride, m_spireCards,
               m_fateCards, m_backupRole, m_friendhood, m_friendUid);
    // Works on a copy because changeEquipment writes into m_equipment under the piece's own part.
    // Running it lets every piece that was read act on this role through onEquip.
    auto pieces = m_equipment;
    for (auto& [part, piece] : pieces) changeEquipment(piece);
}
