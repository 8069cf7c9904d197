/*
 * Answers record lookups from GameRes unless other tables are installed. Callers go through get(),
 * which picks the installed object or else a built-in one; the lookups are virtual, so installed
 * tables may override some and leave the rest to GameRes.
 */
#include "Model/DataTables.h"

#include <tinyxml.h>

#include "Model/GameRes.h"

namespace {
// A static inside the function is built on first use, so it is ready even during another file's
// static initialisation.
std::shared_ptr<DataTables>& installed() {
    static std::shared_ptr<DataTables> s_tables;
    return s_tables;
}
}  // namespace

TiXmlElement* DataTables::creature(int id) {
    return GameRes::resFindCreatureData(id);
}
TiXmlElement* DataTables::skill(int id) {
    return GameRes::resFindSkillData(id);
}
TiXmlElement* DataTables::effect(int id) {
    return GameRes::resFindEffectData(id);
}
TiXmlElement* DataTables::awake(int creatureId, int awakeLevel) {
    return GameRes::resFindAwake(creatureId, awakeLevel);
}
TiXmlElement* DataTables::gemEffect(int id) {
    return GameRes::resFindGemEffectData(id);
}
TiXmlElement* DataTables::fateEffect(int id) {
    return GameRes::resFindFateEffect(id);
}
TiXmlElement* DataTables::quest(int id) {
    return GameRes::resFindQuest(id);
}
TiXmlElement* DataTables::glory() {
    return GameRes::getGloryDoc().RootElement();
}
int DataTables::levelUpExp(int level) {
    return GameRes::resFindLevelUpExp(level);
}

std::string DataTables::uiMessage(const std::string& key, bool fallbackToKey) {
    return GameRes::resGetUIMessage(key, fallbackToKey);
}

// The reference does not keep installed tables alive: a later install or reset can destroy them.
DataTables& DataTables::get() {
    static DataTables s_gameRes;
    auto& tables = installed();
    return tables ? *tables : s_gameRes;
}

// A null pointer has the same effect as reset().
void DataTables::install(std::shared_ptr<DataTables> tables) {
    installed() = std::move(tables);
}

void DataTables::reset() {
    installed().reset();
}
