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
