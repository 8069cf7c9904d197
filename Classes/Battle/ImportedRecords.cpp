#include "Battle/ImportedRecords.h"

#include <tinyxml.h>

#include <climits>
#include <deque>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/SkillAction.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Model/XmlRead.h"

namespace {

struct Prototypes {
    std::unique_ptr<Skill> skill;
    std::unique_ptr<SkillEffect> effect;
    std::unique_ptr<ImportedRecords::CreatureFields> creature;
};

// Never shrinks: an element keeps a pointer into it for as long as it lives.
// One entry per element ever read, so a process that keeps its tables holds
// a fixed number.
std::deque<Prototypes>& store() {
    static std::deque<Prototypes> s_store;
    return s_store;
}

Prototypes& prototypesOf(const TiXmlElement* element) {
    // The user data is the element's own annotation slot; reading a record
    // does not change the record.
    auto* node = const_cast<TiXmlElement*>(element);
    if (auto* kept = static_cast<Prototypes*>(node->GetUserData())) return *kept;
    Prototypes& fresh = store().emplace_back();
    node->SetUserData(&fresh);
    return fresh;
}

// A copy's actions: its own copy of each that keeps state, the prototype's
// for the rest, which every copy only reads.
template <class List>
void cloneActions(List& actions) {
    for (auto& action : actions) {
        if (action->keepsState()) action = action->clone();
    }
}

// Marks a prototype's id until its import sets one.
constexpr int kNoId = INT_MIN;

const Skill& skillPrototype(const TiXmlElement* element) {
    auto& kept = prototypesOf(element).skill;
    if (!kept) {
        kept = std::make_unique<Skill>();
        kept->m_id = kNoId;
        kept->import(element);
    }
    return *kept;
}

// A copy's own actions; the copy keeps the id it had when the element gives none.
void finishSkillCopy(Skill& skill, int id) {
    cloneActions(skill.m_equipActions);
    cloneActions(skill.m_actions);
    if (skill.m_id == kNoId) skill.m_id = id;
}

std::optional<int> intAttribute(const TiXmlElement* element, const char* name) {
    int value = 0;
    if (!xml::readInt(element, name, value)) return std::nullopt;
    return value;
}

std::optional<std::string> textAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace

template <class List>
void ImportedRecords::readAbilityList(const TiXmlElement* list, List& into,
                                      std::optional<std::string>& awakeKey) {
    if (!list) return;
    for (auto* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        auto action = ActionFactory::createIns(entry->ValueStr());
        if (!action) continue;
        action->import(entry);
        action->checkNeedShow(entry, nullptr);
        if (action->m_show) awakeKey = action->getTrigerKey();
        into.push_back(action);
    }
}

template void ImportedRecords::readAbilityList(const TiXmlElement*,
                                               std::vector<std::shared_ptr<SkillAction>>&,
                                               std::optional<std::string>&);
template void ImportedRecords::readAbilityList(const TiXmlElement*, ActionList&, std::optional<std::string>&);

std::shared_ptr<Skill> ImportedRecords::newSkill(const TiXmlElement* element) {
    if (!element) return nullptr;
    // Made as a copy rather than filled in: the texts and lists are built once.
    auto skill = std::make_shared<Skill>(skillPrototype(element));
    finishSkillCopy(*skill, 0);
    return skill;
}

void ImportedRecords::importSkill(Skill& skill, const TiXmlElement* element) {
    int id = skill.m_id;
    skill = skillPrototype(element);
    finishSkillCopy(skill, id);
}

const SkillEffect& ImportedRecords::effect(const TiXmlElement* element) {
    auto& kept = prototypesOf(element).effect;
    if (!kept) {
        kept = std::make_unique<SkillEffect>();
        kept->import(element);
    }
    return *kept;
}

std::shared_ptr<SkillEffect> ImportedRecords::newEffect(const TiXmlElement* element) {
    if (!element) return nullptr;
    auto effect = std::make_shared<SkillEffect>(ImportedRecords::effect(element));
    cloneActions(effect->m_active);
    cloneActions(effect->m_activePerRound);
    cloneActions(effect->m_deathActive);
    return effect;
}

const ImportedRecords::CreatureFields& ImportedRecords::creature(const TiXmlElement* element) {
    auto& kept = prototypesOf(element).creature;
    if (kept) return *kept;
    kept = std::make_unique<CreatureFields>();
    CreatureFields& fields = *kept;
    fields.id = intAttribute(element, "id");
    fields.name = textAttribute(element, "m_name");
    fields.hp = intAttribute(element, "hp");
    fields.rank = intAttribute(element, "rank");
    fields.ad = intAttribute(element, "ad");
    fields.ap = intAttribute(element, "ap");
    fields.type = intAttribute(element, "type");
    fields.special = intAttribute(element, "special");
    fields.pic = textAttribute(element, "pic");
    fields.disattackable = intAttribute(element, "m_disattackable");
    if (const TiXmlElement* skills = element->FirstChildElement("skills")) {
        for (auto* entry = skills->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            fields.skillIds.push_back(xml::intOr(entry, "id", 0));
        }
    }
    readAbilityList(element->FirstChildElement("ability"), fields.ability, fields.awakeKey);
    readAbilityList(element->FirstChildElement("rageAbility"), fields.rageAbility, fields.awakeKey);
    readAbilityList(element->FirstChildElement("deathAbility"), fields.deathAbility, fields.awakeKey);
    fields.demo = intAttribute(element, "demo");
    if (const TiXmlElement* cards = element->FirstChildElement("EquipCards")) {
        for (auto* entry = cards->FirstChildElement(); entry && fields.equipCardIds.size() < 4;
             entry = entry->NextSiblingElement()) {
            fields.equipCardIds.push_back(xml::intOr(entry, "id", 0));
        }
    }
    return fields;
}

void ImportedRecords::appendCopies(const std::vector<std::shared_ptr<SkillAction>>& kept, ActionList& into) {
    for (const auto& action : kept) into.push_back(action->keepsState() ? action->clone() : action);
}
