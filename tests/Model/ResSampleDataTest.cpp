// The data set under Resources/ is what battles and screens run on: every
// file must load, every attribute must be one its reader knows, and every id
// one file names must exist in the file it points into.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Model/GameRes.h"
#include "ResTestFolder.h"
#include "platform/base/Log.h"

namespace {

using Names = std::set<std::string>;

// The skill action kinds by element name, with the attributes each reads.
const std::map<std::string, Names>& actionKinds() {
    // Built on the first call and then shared. An empty set means the kind takes no attributes of
    // its own; checkAction adds the one that is allowed everywhere. Names are matched letter by
    // letter against the XML, so the spellings here must stay as the data has them: correcting one
    // would make valid records fail.
    static const std::map<std::string, Names> kinds = {
        {"Sommon", {"type"}},
        {"Damage", {"value", "type", "apRate", "manaRate", "tAdRate", "ragion"}},
        {"AddEffect", {"effectId", "ragion"}},
        {"AddTeamEffect", {"effectId", "creatureOnly", "ragion", "raceOnly", "raceExcept"}},
        {"AddProperty",
         {"name", "value", "apRate", "adRate", "targetAdRate", "targetHpRate", "targetApRate"}},
        {"AddAttackTo", {"value", "apRate", "maxHpRate"}},
        {"Attack", {"addPower", "fAD"}},
        {"ChangeStone", {"type", "num"}},
        {"DamageMaster", {"ad"}},
        {"TeamHeal", {"value", "apRate", "targetHpRate"}},
        {"Heal", {"value", "apRate", "hpRate", "ragion"}},
        {"DamageAll",
         {"value", "type", "apRate", "targetMaxhpRate", "ragion", "creatureOnly", "raceOnly", "raceExcept"}},
        {"ManaBurn", {"value"}},
        {"ControlCreature", {}},
        {"StealSkill", {}},
        {"RadomCastSpell", {}},
        {"ToCommonStone", {}},
        {"ExplodeStone", {}},
        {"GroupAttack", {"damage", "creatureAD", "heroAttack"}},
        {"AddAttackEffect", {"effectId", "activeRate", "creatureOnly", "m_ragion"}},
        {"AddKillEffect", {"effectId", "activeRate", "creatureOnly", "m_ragion"}},
        {"GetMana", {"type", "value"}},
        {"CleanDebuff", {}},
        {"RemoveFireResist", {}},
        {"ParticularCastSpell", {"type"}},
        {"RemoveTeamOneDebuff", {}},
        {"AddRateProperty",
         {"name", "value", "apRate", "adRate", "targetAdRate", "targetHpRate", "targetApRate", "activeRate"}},
        {"ChangeSkill", {"skillId"}},
        {"CheckUpgrade", {"creatureId"}},
    };
    return kinds;
}

// The 64 properties of a unit.
// clang-format off
const Names kProperties = {
    "m_hp", "m_addHp", "m_maxHpAdd", "m_attackAdd", "m_damage_rate", "m_hpReg", "m_tramp", "m_attackable",
    "m_isStun", "m_firstStrick", "m_damage_take_rate", "m_magic_risist", "m_hast", "m_physicalDamageRate",
    "m_fireDamageRate", "m_deathDamageRate", "m_fireArmor", "m_swardStome", "m_unBreakAble",
    "m_mutipleAttack", "m_deviousAttack", "m_attackCharge", "m_overkill", "m_damageBlock", "m_invincible",
    "m_constHP", "m_shiver", "m_stealEffect", "m_manaMass", "m_attackCostMastBlood", "m_lifeDraw",
    "m_lifeLink", "m_soulLink", "m_deathTouch", "m_apAdd", "m_healRate", "m_aloneDamageRate", "m_painReflex",
    "m_doubleStrick", "m_skillSteal", "m_reborn", "m_bornMana1", "m_bornMana2", "m_bornMana3", "m_bornMana4",
    "m_bornMana5", "m_regMana1", "m_regMana2", "m_regMana3", "m_regMana4", "m_regMana5", "m_fireCombo",
    "m_maxHPMatiple", "m_ADMatiple", "m_APMatiple", "m_criticleChance", "m_dodgeChance", "m_damageAddLossHp",
    "m_swardArmor", "m_deathMana", "m_powerArmerCharge", "m_skillEffectRate", "m_damageAddMaxHp",
    "m_upgradeCount"
};
// clang-format on

const std::map<std::string, Names> kQuestConditions = {
    {"getItem", {"itemID", "num"}}, {"offlinePvP", {"num"}}, {"onlinePvP", {"num"}},
    {"cashaponCard", {"num"}},      {"digGold", {"num"}},    {"upgradeEquip", {"num"}},
    {"intensifyCard", {"num"}},     {"evolveCard", {"num"}}, {"equipCard", {"num", "star"}},
    {"levelUp", {"level"}},         {"equipSkill", {"num"}}, {"smithEquip", {"part", "star"}},
    {"equipGem", {"num"}},          {"winLevel", {"level"}}, {"challengePvP", {"win"}},
    {"actScene", {"num"}},          {"spire", {"num"}},      {"energy", {"num"}},
    {"runestone", {"num"}},         {"smithing", {"num"}},   {"cultivate", {"num"}},
    {"GloyTask", {"gloy"}},
};

// QueryIntAttribute leaves value alone when the attribute is missing or is not a number, so the
// fallback comes back in both cases. With the default of 0, callers treat 0 as "not given"; where
// 0 must count as a real id, they pass another fallback, as the spendItem check does with -1.
int intAttr(const TiXmlElement* e, const char* name, int fallback = 0) {
    int value = fallback;
    e->QueryIntAttribute(name, &value);
    return value;
}

// Attribute returns null for a missing attribute, and a std::string must not be built from null.
// Missing and empty therefore look the same to callers.
std::string textAttr(const TiXmlElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? value : "";
}

// Returns the direct child elements in document order, or just those called name. A null parent
// gives an empty list, which lets callers pass the result of FirstChildElement straight in: a
// record without the optional list is simply walked zero times. The elements still belong to their
// document and must not be deleted or kept beyond it.
std::vector<TiXmlElement*> children(const TiXmlElement* e, const char* name = nullptr) {
    std::vector<TiXmlElement*> found;
    if (!e) return found;
    for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (!name || c->ValueStr() == name) found.push_back(const_cast<TiXmlElement*>(c));
    }
    return found;
}

// A document that holds nothing has a null root and so yields no records. Loops over it then pass
// without checking anything, which is why EveryFileLoadsWithRecords asks for at least one record
// per file.
std::vector<TiXmlElement*> records(TiXmlDocument& doc) {
    return children(doc.RootElement());
}

// Collects the faults of one check, each with where it was found.
class Problems {
public:
    void add(const std::string& where, const std::string& what) { m_lines.push_back(where + ": " + what); }
    // The texts are arguments, so they are built before ok is looked at, even when the check
    // passes. An expression in a message must therefore be valid in both cases, for example never
    // read through a pointer that ok has just found to be null.
    void expect(bool ok, const std::string& where, const std::string& what) {
        if (!ok) add(where, what);
    }
    // One line per fault, in the order found. The tests print it from their last expectation, so a
    // single run lists the faults of all files instead of stopping at the first.
    std::string report() const {
        std::ostringstream out;
        for (const auto& line : m_lines) out << line << "\n";
        return out.str();
    }
    bool empty() const { return m_lines.empty(); }

private:
    std::vector<std::string> m_lines;
};

// Names a record for a report: at("awake.xml", a, "creatureId") gives "awake.xml creatureId=12"
// for a record with that attribute set to 12. Files whose records have no id attribute need the
// key argument, or the text ends after the equals sign.
std::string at(const char* file, const TiXmlElement* record, const char* key = "id") {
    return std::string(file) + " " + key + "=" + textAttr(record, key);
}

void expectAttributesIn(Problems& problems, const std::string& where, const TiXmlElement* e,
                        const Names& allowed) {
    // Looks for attributes outside the allowed set, such as a misspelt name that a reader would
    // pass over in silence. A missing attribute is not reported here; checks on the value itself
    // do that.
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        problems.expect(allowed.count(a->Name()) > 0, where,
                        std::string("unknown attribute \"") + a->Name() + "\"");
    }
}

// Loads the data set afresh for each test and offers the checks that several tests share.
// GoogleTest builds a new fixture object per test, but the tables and documents are static members
// of GameRes, so tests must only read them. The check methods never assert; they add to the
// Problems object that the test passes in and reports at its end.
class SampleData : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture must exist before loadRes runs, or messages logged while loading would be
        // missed. The lines are kept in a member because the capture ends with this method.
        engine::LogCapture log;
        GameRes::loadRes(false);
        m_loadLog = log.lines();
    }

    void expectId(Problems& problems, const std::string& where, const GameRes::ElementIndex& index, int id,
                  const char* table) {
        // Asks only whether the id is a key of the index. An attribute that is missing reaches
        // this as 0 and is reported as, for instance, "no item 0", unless the table has a record
        // 0.
        problems.expect(index.count(id) > 0, where, std::string("no ") + table + " " + std::to_string(id));
    }

    // An action list as every reader walks it: each child element is one action.
    void checkActions(Problems& problems, const std::string& where, const TiXmlElement* list) {
        // A null list has no children, so a record without this list passes.
        for (TiXmlElement* action : children(list))
            checkAction(problems, where + "/" + action->ValueStr(), action);
    }

    // Checks one action in three steps: its element name must be a known kind, its attributes must
    // belong to that kind, and the ids and values it carries must make sense. Child elements come
    // last, since one kind alone may have them.
    void checkAction(Problems& problems, const std::string& where, const TiXmlElement* action) {
        auto kind = actionKinds().find(action->ValueStr());
        if (kind == actionKinds().end()) {
            problems.add(where, "not a registered action kind");
            // Without a known kind there is no attribute set to compare with, so further checks
            // would only repeat the same fault.
            return;
        }
        // A copy, because the table is shared and constant; bShow is allowed on actions of any
        // kind and is added here instead of in each row.
        Names allowed = kind->second;
        allowed.insert("bShow");
        expectAttributesIn(problems, where, action, allowed);
        const std::string& name = kind->first;
        // Tied to the attribute set and not to a kind's name, so a new kind that lists effectId
        // gets this check without a change here. The attribute is also required by this: left out,
        // it is looked up as effect 0.
        if (allowed.count("effectId"))
            expectId(problems, where, GameRes::s_effectRes, intAttr(action, "effectId"), "effect");
        // The meaning of "type" depends on the kind: here it is a creature id, in ChangeStone
        // below it is a stone number.
        if (name == "Sommon")
            expectId(problems, where, GameRes::s_creatureRes, intAttr(action, "type"), "creature");
        if (name == "CheckUpgrade") {
            expectId(problems, where, GameRes::s_creatureRes, intAttr(action, "creatureId"), "creature");
        }
        if (name == "ChangeSkill")
            expectId(problems, where, GameRes::s_skillRes, intAttr(action, "skillId"), "skill");
        if (name == "ChangeStone") {
            int type = intAttr(action, "type");
            // The five colours are 8, 9, 10, 11 and 12. A missing type reads as 0 and is reported
            // as well.
            problems.expect(type >= 8 && type <= 12, where, "type is not a colour stone (8 to 12)");
            problems.expect(intAttr(action, "num") > 0, where, "num is not positive");
        }
        // A property name is needed twice: as one of the unit's properties and as the key of a UI
        // message. Adding a property means extending both, or this reports the half that is
        // missing.
        if (name == "AddProperty" || name == "AddRateProperty") {
            std::string property = textAttr(action, "name");
            problems.expect(kProperties.count(property) > 0, where, "no property \"" + property + "\"");
            problems.expect(GameRes::s_uimessages.count(property) > 0, where,
                            "no UI message for \"" + property + "\"");
        }
        // AddTeamEffect can narrow its targets with TargetCreature children that list CreatureType
        // ids. For the other kinds a child element is a fault, and the method ends there.
        std::vector<TiXmlElement*> nested = children(action);
        if (name != "AddTeamEffect") {
            problems.expect(nested.empty(), where, "an action of this kind has no child elements");
            return;
        }
        for (TiXmlElement* target : nested) {
            problems.expect(target->ValueStr() == "TargetCreature", where,
                            "unknown child " + target->ValueStr());
            for (TiXmlElement* type : children(target, "CreatureType")) {
                expectId(problems, where, GameRes::s_creatureRes, intAttr(type, "id"), "creature");
            }
        }
    }

    // Reward lists ("reward" children): items and cards must exist.
    // cardless: a card reward may name no card (boss lists keep one, which
    // the level selection shows as an empty tile).
    void checkRewards(Problems& problems, const std::string& where, const TiXmlElement* list,
                      bool cardless = false) {
        // The loop decides by RewardType: 3 names an item through RewardId, 4 is a card reward
        // described by Card children. Other positive types carry no reference that is checked
        // here. A missing type reads as 0 and is reported.
        for (TiXmlElement* reward : children(list)) {
            int type = intAttr(reward, "RewardType");
            problems.expect(type > 0, where, "a reward without RewardType");
            if (type == 3) expectId(problems, where, GameRes::s_itemRes, intAttr(reward, "RewardId"), "item");
            // Card children are checked whatever the reward's type is, so a wrong card id is found
            // even under a type that does not need one.
            for (TiXmlElement* card : children(reward, "Card")) {
                expectId(problems, where, GameRes::s_creatureRes, intAttr(card, "cardIndex"), "creature");
                // The star count is stored under the attribute name "start". If it is missing, the
                // value 0 falls outside 1 to 5.
                int star = intAttr(card, "start");
                problems.expect(star >= 1 && star <= 5, where, "card star outside 1 to 5");
            }
            // Passes in three cases: the caller allows cardless rewards, the type is not 4, or
            // there is a Card. So type 4 without a Card is a fault in a quest but accepted in the
            // boss lists of role.xml.
            problems.expect(cardless || type != 4 || !children(reward, "Card").empty(), where,
                            "a card reward without a Card");
        }
    }

    // Creatures and roles store their skills and action lists under the same element names, so one
    // method serves both. The skills are references by id; the three other lists hold the actions
    // themselves and go through checkActions.
    void checkUnitLists(Problems& problems, const std::string& where, const TiXmlElement* unit) {
        for (TiXmlElement* skill : children(unit->FirstChildElement("skills"))) {
            expectId(problems, where, GameRes::s_skillRes, intAttr(skill, "id"), "skill");
        }
        for (const char* list : {"ability", "rageAbility", "deathAbility"}) {
            checkActions(problems, where + " " + list, unit->FirstChildElement(list));
        }
    }

    std::vector<std::string> m_loadLog;
    // Built together with the fixture object and so before SetUp, which means the folder is set up
    // by the time loadRes reads the files. It lasts until the test is over.
    ResTestFolder m_folder{VELMORA_RESOURCES};
};

TEST_F(SampleData, EveryFileLoadsWithRecords) {
    // The message after << is evaluated only when the expectation fails, that is when there is a
    // first line; calling front on an empty vector would be undefined.
    EXPECT_TRUE(m_loadLog.empty()) << m_loadLog.front();
    // Pairs each file name with the document it is loaded into. The names must match dataFileNames
    // exactly, including capitals as in "WeaponLevelUp.xml".
    std::map<std::string, TiXmlDocument*> docs = {
        {"creature.xml", &GameRes::doc_creature},
        {"role.xml", &GameRes::doc_role},
        {"skill.xml", &GameRes::doc_skill},
        {"effect.xml", &GameRes::doc_effect},
        {"skillLearn.xml", &GameRes::doc_skillLearn},
        {"uimessage.xml", &GameRes::doc_uimessage},
        {"levelUp.xml", &GameRes::doc_levelUp},
        {"WeaponLevelUp.xml", &GameRes::doc_weaponLevelUp},
        {"quest.xml", &GameRes::doc_quest},
        {"tutorial.xml", &GameRes::doc_tutorial},
        {"randomCard.xml", &GameRes::doc_randomCard},
        {"item.xml", &GameRes::doc_item},
        {"levelMinRank.xml", &GameRes::doc_levelMinRank},
        {"equipment.xml", &GameRes::doc_equipment},
        {"dayly.xml", &GameRes::doc_dayly},
        {"gemEffect.xml", &GameRes::doc_gemEffect},
        {"product.xml", &GameRes::doc_product},
        {"glory.xml", &GameRes::doc_glory},
        {"levels.xml", &GameRes::doc_levels},
        {"activity.xml", &GameRes::doc_activity},
        {"loadingTips.xml", &GameRes::doc_loadingTips},
        {"evolve.xml", &GameRes::doc_evolve},
        {"vip.xml", &GameRes::doc_vip},
        {"animations.xml", &GameRes::doc_animations},
        {"fateEffect.xml", &GameRes::doc_fateEffect},
        {"questScore.xml", &GameRes::doc_questScore},
        {"awake.xml", &GameRes::doc_awake},
        {"GuildBattleScene.xml", &GameRes::doc_GBScene},
        {"activityPage.xml", &GameRes::doc_ActivePage},
    };
    // Equal sizes together with the look-up of each name below tie the two lists to each other. A
    // data file added to GameRes therefore fails here until it gets a row above.
    ASSERT_EQ(docs.size(), GameRes::dataFileNames().size());
    for (const std::string& name : GameRes::dataFileNames()) {
        // Has to stop the test on failure: operator[] on the next line would insert a null pointer
        // for an unknown name, and that would then be dereferenced.
        ASSERT_EQ(docs.count(name), 1u) << name;
        EXPECT_FALSE(records(*docs[name]).empty()) << name;
    }
}

// Covers the ids that are written into the program's code and not into another data file, so the
// cross-reference test cannot see them. When code starts to use another fixed id, it belongs in
// one of these rows.
TEST_F(SampleData, IdsTheRulesNameExist) {
    struct Row {
        const char* table;
        // A reference, so a row looks into the live table instead of copying it.
        const GameRes::ElementIndex& index;
        std::vector<int> ids;
    };
    const Row rows[] = {
        // readRole's base, the developer duels, the opening battle, the test opponent, the event boss.
        {"role", GameRes::s_roleRes, {1, 2, 3, 11, 12, 101, 1031001}},
        // Fixed boards, and every difficulty.
        {"levels",
         GameRes::s_levelRes,
         {10101, 10102, 10103, 20101, 20102, 20103, 30101, 30102, 30103, 103100}},
        {"item", GameRes::s_itemRes, {1001, 1002, 1003, 1004, 1005, 9}},
        // Effects the battle rules apply by id.
        {"effect", GameRes::s_effectRes, {2,   4,   5,   11,  13,  14,  16,  17,  20,   22,   23,  26,
                                          31,  32,  36,  37,  38,  39,  45,  46,  47,   48,   49,  100,
                                          108, 110, 200, 300, 410, 500, 507, 923, 1001, 2081, 5001}},
        // The scripted skills of a demo hero, and each class's first two skills.
        {"skill",
         GameRes::s_skillRes,
         {110, 507, 308, 210, 408, 510, 310, 101, 102, 201, 202, 301, 302, 401, 402, 501, 502}},
        // Class effects, the tutorial arrow, the reward glow.
        {"animation", GameRes::s_animationsRes, {12048, 12051, 12057, 12076, 12023, 12001}},
        {"quest",
         GameRes::s_questMap,
         {11, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012}},
        {"questScore", GameRes::s_questScoreRes, {1, 2, 3, 4, 5, 6}},
        {"dayly", GameRes::s_daylyRes, {1}},
    };
    for (const Row& row : rows) {
        // One expectation per id, so a failure names the table and the id and the remaining ids
        // are still checked.
        for (int id : row.ids) EXPECT_EQ(row.index.count(id), 1u) << row.table << " " << id;
    }
    EXPECT_TRUE(GameRes::resFindSkillData(110) && GameRes::resFindRoleData(11));
    EXPECT_EQ(intAttr(GameRes::resFindRoleData(11), "demo"), 1)
        << "the opening hero plays the scripted skills";
    EXPECT_NE(GameRes::resFindDaylyData(1)->FirstChildElement("Rules"), nullptr) << "the sign-in rewards";
    for (int gem = 1001; gem <= 1005; ++gem) {
        EXPECT_FALSE(children(GameRes::resFindItemData(gem)->FirstChildElement("materials")).empty()) << gem;
    }
    // The count starts again at 1 for each table and goes up with each entry. Keys 1, 2, 4 fail at
    // the third entry, where 3 is expected; entries after a gap fail too, so the first failure is
    // the one to look at. This relies on the index being walked in ascending key order.
    for (const auto* index : {&GameRes::s_loadingTipsRes, &GameRes::s_vipRes}) {
        int expected = 1;
        for (const auto& entry : *index) EXPECT_EQ(entry.first, expected++) << "ids run from 1 without gaps";
    }
}

// Goes through the places where the data files keep actions and hands each list to checkActions. A
// new list name in a file has to be added to the loop for that file, or its actions are not looked
// at.
TEST_F(SampleData, EveryActionListUsesRegisteredKindsWithTheirOwnAttributes) {
    Problems problems;
    for (TiXmlElement* c : records(GameRes::doc_creature)) checkUnitLists(problems, at("creature.xml", c), c);
    for (TiXmlElement* r : records(GameRes::doc_role)) checkUnitLists(problems, at("role.xml", r), r);
    for (TiXmlElement* s : records(GameRes::doc_skill)) {
        checkActions(problems, at("skill.xml", s) + " Active", s->FirstChildElement("Active"));
    }
    for (TiXmlElement* e : records(GameRes::doc_effect)) {
        for (const char* list : {"Active", "ActivePerRound", "DeathActive"}) {
            checkActions(problems, at("effect.xml", e) + " " + list, e->FirstChildElement(list));
        }
    }
    // Awakening records are identified by creatureId, so that is the key shown in the report.
    for (TiXmlElement* a : records(GameRes::doc_awake)) {
        for (const char* list : {"Active", "DeathActive"}) {
            checkActions(problems, at("awake.xml", a, "creatureId") + " " + list, a->FirstChildElement(list));
        }
    }
    // Gems keep a separate action list for each level, one step deeper than skills and effects do.
    // The walk is levels, then level, then Active; if any of them is absent, the loop just has
    // less to do.
    for (TiXmlElement* g : records(GameRes::doc_gemEffect)) {
        for (TiXmlElement* level : children(g->FirstChildElement("levels"), "level")) {
            checkActions(problems, at("gemEffect.xml", g) + " level", level->FirstChildElement("Active"));
        }
    }
    // The same nesting as for gems, with lines and line in place of levels and level.
    for (TiXmlElement* f : records(GameRes::doc_fateEffect)) {
        for (TiXmlElement* line : children(f->FirstChildElement("lines"), "line")) {
            checkActions(problems, at("fateEffect.xml", f) + " line", line->FirstChildElement("Active"));
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.report();
}

TEST_F(SampleData, BattleRecordsCarryOnlyTheAttributesTheirReadersKnow) {
    // The attributes that creatures and roles have in common. Each of the two sets below starts as
    // a copy and adds its own, so "demo" on a creature or "fragment4id" on a role is reported.
    const Names unit = {"id", "m_name", "hp",      "rank", "ad",
                        "ap", "type",   "special", "pic",  "m_disattackable"};
    Names creature = unit;
    creature.insert({"fragment4id", "fragment4num", "fragment5id", "fragment5num"});
    Names role = unit;
    role.insert("demo");
    const Names skill = {
        "id",         "m_name",         "m_pic",         "desc",         "cast_type",     "ragion_type",
        "showDesc",   "beginAnimation", "fireAnimation", "hitAnimation", "beginsoundeff", "firesoundeff",
        "hitsoundeff"};
    const Names effect = {"id",
                          "m_name",
                          "desc",
                          "m_duration",
                          "max_count",
                          "isBuff",
                          "isAura",
                          "removeWhenAttack",
                          "pic",
                          "m_addAnimation",
                          "m_triggerAnimation",
                          "addsoundeff",
                          "triggersoundeff"};
    // An absent cast_type reads as an empty string, which is not in this set, so the attribute is
    // required.
    const Names castTypes = {"none", "monster", "role", "creature", "skill", "item", "stone", "sommon"};
    const Names costColours = {"red", "blue", "green", "white", "black"};

    Problems problems;
    for (TiXmlElement* c : records(GameRes::doc_creature))
        expectAttributesIn(problems, at("creature.xml", c), c, creature);
    for (TiXmlElement* r : records(GameRes::doc_role))
        expectAttributesIn(problems, at("role.xml", r), r, role);
    for (TiXmlElement* e : records(GameRes::doc_effect))
        expectAttributesIn(problems, at("effect.xml", e), e, effect);
    for (TiXmlElement* s : records(GameRes::doc_skill)) {
        std::string where = at("skill.xml", s);
        expectAttributesIn(problems, where, s, skill);
        problems.expect(castTypes.count(textAttr(s, "cast_type")) > 0, where, "unknown cast_type");
        // A skill with no Costs element and one with an empty Costs both give an empty list here,
        // and both are reported as costing nothing.
        std::vector<TiXmlElement*> costs = children(s->FirstChildElement("Costs"), "Cost");
        problems.expect(!costs.empty(), where, "costs nothing");
        for (TiXmlElement* cost : costs) {
            problems.expect(costColours.count(textAttr(cost, "type")) > 0, where, "unknown cost colour");
            problems.expect(intAttr(cost, "value") > 0, where, "a cost that is not positive");
        }
    }
    for (TiXmlElement* q : records(GameRes::doc_quest)) {
        for (TiXmlElement* condition : children(q->FirstChildElement("task"))) {
            // The element name of a condition selects its attribute set: "equipCard" may have num
            // and star, "levelUp" only level. An unknown name has no set to compare with, so the
            // loop moves on after reporting it.
            auto kind = kQuestConditions.find(condition->ValueStr());
            std::string where = at("quest.xml", q) + " " + condition->ValueStr();
            if (kind == kQuestConditions.end()) {
                problems.add(where, "not a quest condition");
                continue;
            }
            expectAttributesIn(problems, where, condition, kind->second);
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.report();
}

// Follows the ids that one file uses to point into another, file by file. Required references go
// straight to expectId, where a missing attribute fails as id 0; optional ones are first tested
// for a value other than 0.
TEST_F(SampleData, EveryCrossReferenceResolves) {
    Problems problems;
    for (TiXmlElement* r : records(GameRes::doc_role)) {
        std::vector<TiXmlElement*> cards = children(r->FirstChildElement("EquipCards"));
        // Four is the largest deck accepted; a role without EquipCards has an empty one and
        // passes.
        problems.expect(cards.size() <= 4, at("role.xml", r), "more than four deck cards");
        for (TiXmlElement* card : cards) {
            expectId(problems, at("role.xml", r), GameRes::s_creatureRes, intAttr(card, "id"), "creature");
        }
        // The last argument permits a card reward without a card, which is allowed for roles
        // alone; the other calls leave it false.
        checkRewards(problems, at("role.xml", r), r->FirstChildElement("rewards"), true);
    }
    for (TiXmlElement* s : records(GameRes::doc_skill)) {
        for (const char* a : {"beginAnimation", "fireAnimation", "hitAnimation"}) {
            int id = intAttr(s, a);
            // 0 or a missing attribute means that the skill has no animation for this moment, so
            // there is nothing to look up.
            if (id)
                expectId(problems, at("skill.xml", s) + " " + a, GameRes::s_animationsRes, id, "animation");
        }
    }
    for (TiXmlElement* e : records(GameRes::doc_effect)) {
        for (const char* a : {"m_addAnimation", "m_triggerAnimation"}) {
            int id = intAttr(e, a);
            if (id)
                expectId(problems, at("effect.xml", e) + " " + a, GameRes::s_animationsRes, id, "animation");
        }
    }
    // Each entry maps a magic colour to its skills in learning order, and the skill id must follow
    // from both. For colour 2 the first skill (n = 0) is 2 x 100 + 0 + 1 = 201 and the second is
    // 202. A skill in the wrong position is reported even though its id exists.
    for (const auto& entry : GameRes::s_skillLearns) {
        for (size_t n = 0; n < entry.second.size(); ++n) {
            int skill = intAttr(entry.second[n], "skillId");
            std::string where = "skillLearn.xml magic=" + std::to_string(entry.first);
            expectId(problems, where, GameRes::s_skillRes, skill, "skill");
            problems.expect(skill == entry.first * 100 + static_cast<int>(n) + 1, where,
                            "skill " + std::to_string(skill) + " is not colour x 100 + tier");
        }
    }
    for (TiXmlElement* l : records(GameRes::doc_levels)) {
        expectId(problems, at("levels.xml", l), GameRes::s_roleRes, intAttr(l, "bossId"), "role");
    }
    for (TiXmlElement* m : records(GameRes::doc_levelMinRank)) {
        expectId(problems, at("levelMinRank.xml", m), GameRes::s_levelRes, intAttr(m, "id"), "level");
    }
    for (TiXmlElement* q : records(GameRes::doc_quest)) {
        std::string where = at("quest.xml", q);
        // Both attributes are optional level ids; 0 stands for none.
        for (const char* a : {"openLevel", "goto"}) {
            if (intAttr(q, a))
                expectId(problems, where + " " + a, GameRes::s_levelRes, intAttr(q, a), "level");
        }
        // Among the quest conditions, getItem and winLevel are the two checked here for ids of
        // other tables. The filter by name keeps the loops off conditions that have no such
        // attribute.
        for (TiXmlElement* item : children(q->FirstChildElement("task"), "getItem")) {
            expectId(problems, where, GameRes::s_itemRes, intAttr(item, "itemID"), "item");
        }
        for (TiXmlElement* win : children(q->FirstChildElement("task"), "winLevel")) {
            expectId(problems, where, GameRes::s_levelRes, intAttr(win, "level"), "level");
        }
        checkRewards(problems, where, q->FirstChildElement("rewards"));
    }
    for (TiXmlElement* s : records(GameRes::doc_questScore)) {
        checkRewards(problems, at("questScore.xml", s), s->FirstChildElement("rewards"));
    }
    // The sign-in rewards sit under Rules but have the same shape as other reward lists, so the
    // same check applies.
    for (TiXmlElement* d : records(GameRes::doc_dayly))
        checkRewards(problems, at("dayly.xml", d), d->FirstChildElement("Rules"));
    for (TiXmlElement* i : records(GameRes::doc_item)) {
        std::string where = at("item.xml", i);
        for (TiXmlElement* m : children(i->FirstChildElement("materials"))) {
            expectId(problems, where, GameRes::s_itemRes, intAttr(m, "id"), "item");
        }
        checkRewards(problems, where, i->FirstChildElement("rewards"));
        // The level to go to and the product are optional, hence the test for 0 before each
        // look-up; the materials above always need a valid item.
        if (intAttr(i, "goto")) expectId(problems, where, GameRes::s_levelRes, intAttr(i, "goto"), "level");
        if (intAttr(i, "productid"))
            expectId(problems, where, GameRes::s_productRes, intAttr(i, "productid"), "product");
    }
    for (TiXmlElement* e : records(GameRes::doc_equipment)) {
        // Integer division drops the power: id 205 gives 205 / 100 - 1 = 1, a valid part. Ids
        // below 100 give -1 and ids from 400 give 3 or more, and both are reported.
        int part = intAttr(e, "id") / 100 - 1;
        problems.expect(part >= 0 && part <= 2, at("equipment.xml", e),
                        "key is not (part + 1) x 100 + power");
        for (TiXmlElement* m : children(e->FirstChildElement("materials"))) {
            expectId(problems, at("equipment.xml", e), GameRes::s_itemRes, intAttr(m, "id"), "item");
        }
    }
    for (TiXmlElement* v : records(GameRes::doc_evolve)) {
        std::string where = at("evolve.xml", v);
        expectId(problems, where, GameRes::s_creatureRes, intAttr(v, "creatureID"), "creature");
        for (TiXmlElement* m : children(v->FirstChildElement("materials"))) {
            // Type 2 marks a material that is a card, whose id is then a creature's; any other
            // type is looked up as an item. The same number can exist in both tables, so the type
            // must be read first.
            bool card = intAttr(m, "type") == 2;
            expectId(problems, where, card ? GameRes::s_creatureRes : GameRes::s_itemRes, intAttr(m, "id"),
                     card ? "creature" : "item");
        }
    }
    for (TiXmlElement* a : records(GameRes::doc_awake)) {
        std::string where = at("awake.xml", a, "creatureId");
        expectId(problems, where, GameRes::s_creatureRes, intAttr(a, "creatureId"), "creature");
        // The conditions list the other cards involved, each by its creature id in cardIndex.
        for (TiXmlElement* c : children(a->FirstChildElement("conditions"))) {
            expectId(problems, where, GameRes::s_creatureRes, intAttr(c, "cardIndex"), "creature");
        }
    }
    for (TiXmlElement* f : records(GameRes::doc_fateEffect)) {
        expectId(problems, at("fateEffect.xml", f), GameRes::s_creatureRes, intAttr(f, "id"), "creature");
        // A line's conditions name creatures, while its actions are covered by the action list
        // test.
        for (TiXmlElement* line : children(f->FirstChildElement("lines"))) {
            for (TiXmlElement* c : children(line->FirstChildElement("conditions"))) {
                expectId(problems, at("fateEffect.xml", f), GameRes::s_creatureRes, intAttr(c, "cardIndex"),
                         "creature");
            }
        }
    }
    for (TiXmlElement* r : records(GameRes::doc_randomCard)) {
        // The fallback is -1 because 0 is treated as an item id here and looked up. A record that
        // spends no item leaves the attribute out or gives a negative value.
        int item = intAttr(r, "spendItem", -1);
        if (item >= 0) expectId(problems, at("randomCard.xml", r), GameRes::s_itemRes, item, "item");
    }
    // An activity's open level is a campaign place: difficulty x 100 + scene.
    for (TiXmlElement* a : records(GameRes::doc_activity)) {
        // The attribute is a list separated by commas, such as "101,203". If it is missing or
        // empty, the loop below does not run and the activity passes.
        std::istringstream places(textAttr(a, "openLevel"));
        for (std::string token; std::getline(places, token, ',');) {
            // 203 splits into difficulty 203 / 100 = 2 and scene 203 % 100 = 3. Accepted are
            // difficulties 1 to 3 and scenes 1 to 8, so 209 and 401 are faults. A token that is
            // not a number becomes 0 and fails as well.
            const int place = std::atoi(token.c_str());
            problems.expect(place / 100 >= 1 && place / 100 <= 3 && place % 100 >= 1 && place % 100 <= 8,
                            at("activity.xml", a), "open level " + token + " is no campaign place");
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.report();
}

// Checks order, element names and numbering in the tables that screens show, where the references
// may be right and the structure still wrong.
TEST_F(SampleData, ScreenTablesHaveTheShapesTheirReadersWalk) {
    Problems problems;
    // Starts below 0 so that the first title may need 0 points.
    int lastGlory = -1;
    for (TiXmlElement* g : records(GameRes::doc_glory)) {
        std::string where = "glory.xml gloryPoint=" + textAttr(g, "gloryPoint");
        // Strictly greater, so two titles with the same points are reported too.
        problems.expect(intAttr(g, "gloryPoint") > lastGlory, where, "titles are not in ascending order");
        lastGlory = intAttr(g, "gloryPoint");
        TiXmlElement* effect = g->FirstChildElement("Effect");
        // The first child of Effect is the one that counts; its element name tells what the title
        // gives. Either pointer may be null, and kind is tested before its name is read.
        TiXmlElement* kind = effect ? effect->FirstChildElement() : nullptr;
        problems.expect(kind && (kind->ValueStr() == "SetLeadership" || kind->ValueStr() == "SetGemSlot"),
                        where, "no SetLeadership or SetGemSlot effect");
    }
    for (TiXmlElement* a : records(GameRes::doc_animations)) {
        const Names types = {"fixAnim", "pngs", "plist"};
        problems.expect(types.count(textAttr(a, "animationType")) > 0, at("animations.xml", a),
                        "unknown type");
        problems.expect(!textAttr(a, "name").empty(), at("animations.xml", a), "no name");
    }
    // Gathered before the pages are walked, because a task page points at quests through the
    // activeTask value they share and not through a quest id.
    std::set<int> eventTasks;
    for (TiXmlElement* q : records(GameRes::doc_quest)) eventTasks.insert(intAttr(q, "activeTask"));
    for (TiXmlElement* p : records(GameRes::doc_ActivePage)) {
        // The element name of the first child decides the kind of page. Without a child the name
        // stays empty, which is reported and also keeps the TaskPage branch from reading through a
        // null kind.
        TiXmlElement* kind = p->FirstChildElement();
        std::string name = kind ? kind->ValueStr() : "";
        problems.expect(name == "NormalPage" || name == "TaskPage" || name == "noticePage",
                        at("activityPage.xml", p, "index"), "unknown page kind");
        if (name == "TaskPage") {
            problems.expect(eventTasks.count(intAttr(kind, "activeTaskId")) > 0,
                            at("activityPage.xml", p, "index"), "no quest of that event");
        }
    }
    for (TiXmlElement* t : records(GameRes::doc_tutorial)) {
        // The look-up by step and page must lead back to this very element. If two records share
        // both numbers, it can return just one of them, and the other is reported as the
        // duplicate.
        problems.expect(GameRes::resFindTutorialData(intAttr(t, "step"), intAttr(t, "page")) == t,
                        "tutorial.xml step=" + textAttr(t, "step"),
                        "page " + textAttr(t, "page") + " is given twice");
        // Each page other than 1 needs the page before it, which by repetition leads down to page
        // 1. With pages 1, 2 and 4 in a step, page 4 is reported because there is no page 3.
        problems.expect(intAttr(t, "page") == 1 ||
                            GameRes::resFindTutorialData(intAttr(t, "step"), intAttr(t, "page") - 1),
                        "tutorial.xml step=" + textAttr(t, "step"), "pages do not run from 1");
    }
    EXPECT_TRUE(problems.empty()) << problems.report();
}

// Looks at whether the values work in a battle, after the other tests have dealt with form and
// references: units need health and strength, skills must be affordable, and an action needs the
// kind of target it works on.
TEST_F(SampleData, UnitsAndSkillsCanFight) {
    Problems problems;
    for (TiXmlElement* c : records(GameRes::doc_creature)) {
        // Rank 0 switches growth off, which leaves a creature without maximum health.
        int rank = intAttr(c, "rank");
        problems.expect(rank >= 1 && rank <= 5, at("creature.xml", c), "rank outside 1 to 5");
        // A missing value reads as 0 and so fails like a zero that was written out.
        problems.expect(intAttr(c, "hp") > 0 && intAttr(c, "ad") > 0, at("creature.xml", c),
                        "no health or attack");
    }
    for (TiXmlElement* r : records(GameRes::doc_role)) {
        problems.expect(intAttr(r, "hp") > 0 && intAttr(r, "ap") > 0, at("role.xml", r),
                        "no health or power");
        // A computer opponent of low power holds at most 6 mana of a colour.
        if (intAttr(r, "demo")) continue;
        // Reached by roles without the demo mark only. The opening hero is left out of the cost
        // limit by the continue above.
        for (TiXmlElement* s : children(r->FirstChildElement("skills"))) {
            TiXmlElement* skill = GameRes::resFindSkillData(intAttr(s, "id"));
            // A skill id that does not exist is reported by checkUnitLists in the action list
            // test; here it is passed over so that its costs are not read through null.
            if (!skill) continue;
            for (TiXmlElement* cost : children(skill->FirstChildElement("Costs"))) {
                // The limit holds for each colour by itself: 6 red and 6 blue together are
                // accepted, 7 of one colour is not.
                problems.expect(intAttr(cost, "value") <= 6, at("role.xml", r),
                                "skill " + textAttr(skill, "id") + " costs more than it can hold");
            }
        }
    }
    // Actions whose target is a slot or a gem need a skill aimed at one.
    const std::map<std::string, Names> targetOf = {{"Sommon", {"sommon"}},
                                                   {"ExplodeStone", {"stone"}},
                                                   {"ToCommonStone", {"stone"}},
                                                   {"ControlCreature", {"monster", "creature"}}};
    for (TiXmlElement* s : records(GameRes::doc_skill)) {
        for (TiXmlElement* action : children(s->FirstChildElement("Active"))) {
            auto needs = targetOf.find(action->ValueStr());
            // Actions missing from the map set no condition on the skill's target.
            if (needs == targetOf.end()) continue;
            // One matching target type is enough: ControlCreature may stand under "monster" or
            // "creature", while Sommon under "stone" is reported. The test reads the cast_type of
            // the skill, because the action itself does not say what it is aimed at.
            problems.expect(needs->second.count(textAttr(s, "cast_type")) > 0, at("skill.xml", s),
                            action->ValueStr() + " under cast_type " + textAttr(s, "cast_type"));
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.report();
}

TEST_F(SampleData, UIMessagesTheCodeNamesExist) {
    // Keys that the program's code asks for by name, kept by hand. They are matched exactly, so
    // spellings such as "Write Magic" must agree with uimessage.xml, and a key newly used in code
    // should be added here.
    const char* keys[] = {
        "TransferringError1",
        "TaskDoneError-1",
        "MessageBox21",
        "MessageBox31",
        "MessageBox32",
        "ChatPlaceHolder",
        "ExitBox1",
        "ExitBox2",
        "ExitBox3",
        "ItemTips1",
        "ItemTips2",
        "ItemTips3",
        "ItemTips4",
        "ItemTips5",
        "ItemTips6",
        "ItemTips7",
        "EnterMapError4",
        "RewardItem1",
        "RewardRemain1",
        "RoleInfo1",
        "DescLayer1",
        "DescLayer2",
        "DescLayer3",
        "Use",
        "Equip",
        "UnEquip",
        "OperationNotice1",
        "OperationNotice2",
        "ConfigSurrender",
        "ConfigMusic",
        "ConfigSndEff",
        "ConfigTutor",
        "needUpdate",
        "noticeRecallCode",
        "CreateRoleError1",
        "CreateRoleError2",
        "CreateRoleError3",
        "InvalidInputName",
        "EnegyNotEnough",
        "PvPError1",
        "AvengeItem9",
        "AvengeItem10",
        "AvengeItem11",
        "AvengeItem12",
        "AvengeItem13",
        "Write Magic",
        "Red Magic",
        "Blue Magic",
        "Green Magic",
        "Dark Magic",
        "Write Magic Desc",
        "Red Magic Desc",
        "Blue Magic Desc",
        "Green Magic Desc",
        "Dark Magic Desc",
        "HP",
        "Attack",
        "AP",
        "MaxMP",
        "MPGain",
        "BattlePoint",
        "AgiAction",
        "HPReg",
        "HealTakeRate",
        "SkillEffDesc1",
        "SkillEffHeal",
        "SkillEffSommon1",
        "SkillEffSommon2",
        "desPerRound",
        "BattleSkip",
        "BattleSurrender",
        "Card1",
        "CardInfo14",
        // The battle result view.
        "Reward1",
        "Reward2",
        "Reward3",
        "Reward4",
        "Reward5",
        "Reward6",
        "Reward7",
        "Reward8",
        "Reward9",
        "Reward10",
        "Reward11",
        "Reward12",
        "Reward13",
        "RewardComment",
        "RewardRemain2",
        "RewardRemain3",
        "RewardRemain4",
        "BuySlotError1",
        "GetEnegy",
        "PvPScoreName1",
        "PvPScoreName2",
        "PvPScoreName3",
        "PvPScoreName4",
        "PvPScoreName5",
        "PvPScoreName6",
        "PvPScoreName7",
        "PvPScoreName8",
        "PvPScoreName9",
        "PvPScoreName10",
        "PvPScoreName11",
        "PvPScoreName12",
        "PvPScoreName13",
        "PvPScoreName14",
        "PvPScoreName15",
        "PvPScoreName16",
        "PvPScoreName17",
        "PvPScoreName18",
        "PvPScoreName19",
        "PvPScoreName20",
    };
    for (const char* key : keys) {
        // A key that is there but has an empty text fails too. The key is printed with each
        // failure, and the loop goes on, so one run shows all the messages that are lacking.
        EXPECT_FALSE(GameRes::resGetUIMessage(key, false).empty()) << key;
    }
}

}  // namespace
