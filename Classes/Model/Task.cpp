/*
 * Builds a quest from its definition and merges the server's progress into it. fillData() looks up
 * the definition by quest id, rebuilds conditions and rewards through import(), then hands the
 * server's entries to the conditions of one kind. A quest whose definition holds no conditions
 * gets a plain one for each entry instead. isDone() then asks the conditions.
 */
#include "Model/Task.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>

#include "Model/DataTables.h"
#include "Model/Reward.h"
#include "Model/SubTaskKinds.h"
#include "Model/XmlRead.h"

namespace {

// Pairs an element name with a maker, so that each matching element gets a condition object of its
// own.
struct ConditionKind {
    const char* element;
    std::function<std::shared_ptr<SubTask>()> make;
};

template <class Kind>
ConditionKind kind(const char* element) {
    return {element, [] { return std::make_shared<Kind>(); }};
}

// Kinds 2 to 23, in the order a definition's conditions are built.
const std::vector<ConditionKind>& conditionKinds() {
    static const std::vector<ConditionKind> s_kinds = {
        kind<SubTaskGetItem>("getItem"),
        kind<SubTaskOfflinePvP>("offlinePvP"),
        kind<SubTaskOnlinePvP>("onlinePvP"),
        kind<SubTaskCashaponCard>("cashaponCard"),
        kind<SubTaskDigGold>("digGold"),
        kind<SubTaskUpgradeEquip>("upgradeEquip"),
        kind<SubTaskIntensifyCard>("intensifyCard"),
        kind<SubTaskEvolveCard>("evolveCard"),
        kind<SubTaskEquipCard>("equipCard"),
        kind<SubTaskLevelUp>("levelUp"),
        kind<SubTaskEquipSkill>("equipSkill"),
        kind<SubTaskSmithEquip>("smithEquip"),
        kind<SubTaskEquipGem>("equipGem"),
        kind<SubTaskWinLevel>("winLevel"),
        kind<SubTaskChallengePvP>("challengePvP"),
        kind<SubTaskActScene>("actScene"),
        kind<SubTaskSpire>("spire"),
        kind<SubTaskEnergy>("energy"),
        kind<SubTaskRunestone>("runestone"),
        kind<SubTaskSmithing>("smithing"),
        kind<SubTaskCultivate>("cultivate"),
        kind<SubTaskGloy>("GloyTask"),
    };
    return s_kinds;
}

// Goes through an int because the reader fills ints; the field keeps its value when nothing was
// read.
void readShort(const TiXmlElement* element, const char* name, short& field) {
    int value = field;
    if (xml::readInt(element, name, value)) field = static_cast<short>(value);
}

// No quest id names the cultivate kind: a quest that names no kind and
// holds cultivate conditions is a cultivate quest.
constexpr short kCultivate = 22;

}  // namespace

// Finds which kind the server's entries belong to; 0 means that neither number names one.
int Task::serverKind(int questId, int special) {
    static const int s_byQuest[] = {3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 20, 21};
    // Ids 10001 to 10012 index the table from 0, so 10008 takes entry 7, which is kind 17.
    int kind = questId >= 10001 && questId <= 10012 ? s_byQuest[questId - 10001] : 0;
    static const int s_bySpecial[] = {10, 11, 12, 13, 14, 15, 16};
    // A special value of 1 to 7 wins over the quest id: 1 gives kind 10 and 7 gives kind 16.
    if (special >= 1 && special <= 7) kind = s_bySpecial[special - 1];
    return kind;
}

int Task::import(const TiXmlElement* definition) {
    if (!definition) return 0;
    xml::readString(definition, "name", m_name);
    // Unlike the fields below, a missing "showType" goes back to 0 instead of keeping its value.
    m_showType = static_cast<short>(xml::intOr(definition, "showType", 0));
    readShort(definition, "difficulty", m_difficulty);
    readShort(definition, "openScnen", m_openScnen);
    readShort(definition, "openLevel", m_openLevel);
    xml::readInt(definition, "repeat", m_repeat);
    xml::readInt(definition, "activeTask", m_activeTask);
    if (const TiXmlElement* conditions = definition->FirstChildElement("task")) {
        for (const auto& kind : conditionKinds()) {
            for (auto* entry = conditions->FirstChildElement(kind.element); entry;
                 entry = entry->NextSiblingElement(kind.element)) {
                auto condition = kind.make();
                condition->import(entry);
                // Conditions are appended to those already there, while rewards are cleared below.
                // A caller that imports again must empty m_subtasks first, as fillData() does.
                m_subtasks.push_back(condition);
            }
        }
    }
    m_rewards.clear();
    if (const TiXmlElement* rewards = definition->FirstChildElement("rewards")) {
        // Every child element is taken as a reward, whatever its name.
        for (auto* entry = rewards->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            auto reward = std::make_shared<Reward>();
            reward->fromLocalXml(entry);
            m_rewards.push_back(reward);
        }
    }
    return 1;
}

int Task::fillData(const TiXmlElement* progress) {
    if (!progress) return 0;
    m_id = xml::intOr(progress, "m_id", 0);
    // An unknown quest keeps what it had.
    const TiXmlElement* definition = DataTables::get().quest(m_id);
    // Only m_id has changed by now, and the result is 1 as for a known quest; 0 is kept for a
    // missing element.
    if (!definition) return 1;
    int special = xml::intOr(definition, "special", 0);
    m_subtasks.clear();
    import(definition);
    int kind = serverKind(m_id, special);
    // Noted before the loop, because the loop itself adds conditions when there were none; testing
    // the list there would treat the second entry differently from the first.
    bool defined = !m_subtasks.empty();
    bool cultivates = std::any_of(m_subtasks.begin(), m_subtasks.end(),
                                  [](const auto& condition) { return condition->m_kind == kCultivate; });
    // The fallback applies only when neither the id nor "special" named a kind.
    if (kind == 0 && cultivates) kind = kCultivate;
    const TiXmlElement* entries = progress->FirstChildElement("tasks");
    for (auto* entry = entries ? entries->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        if (!defined) {
            auto condition = std::make_shared<SubTask>();
            condition->fillData(entry);
            m_subtasks.push_back(condition);
            continue;
        }
        for (auto& condition : m_subtasks) {
            // An entry goes to all conditions of the kind, so with several entries the later
            // values replace the earlier ones. Conditions of other kinds are left alone.
            if (condition->m_kind == kind) condition->fillData(entry);
        }
    }
    return 1;
}

bool Task::isDone() {
    bool done = true;
    // isDone() stands before done so that it runs for every condition and refreshes each m_done,
    // even after one has failed. A quest with no conditions counts as done.
    for (auto& condition : m_subtasks) done = condition->isDone() && done;
    return done;
}
