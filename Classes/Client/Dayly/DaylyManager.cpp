#include "Client/Dayly/DaylyManager.h"

#include <string>

#include "Client/StandInLog.h"

std::shared_ptr<DaylyData> DaylyManager::CreateDaylyDataByRule(int id, const TiXmlElement*,
                                                               const TiXmlElement*) {
    StandInLog::record("DaylyManager::CreateDaylyDataByRule " + std::to_string(id));
    auto entry = std::make_shared<DaylyData>();
    entry->m_id = id;
    return entry;
}

void DaylyManager::ShowDayly(const std::shared_ptr<DaylyData>& entry, engine::Node*) {
    if (!entry) return;
    StandInLog::record("DaylyManager::ShowDayly " + std::to_string(entry->m_id));
}

void DaylyManager::onDaylyPost(engine::Node*) {
    StandInLog::record("DaylyManager::onDaylyPost");
}

void DaylyManager::onDaylyPostRequest(WebAnswer&, engine::Node*) {
    StandInLog::record("DaylyManager::onDaylyPostRequest");
}
