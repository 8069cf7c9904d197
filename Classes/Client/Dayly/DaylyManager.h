#pragma once

#include <list>
#include <memory>

#include "Client/Dayly/DaylyData.h"

class TiXmlElement;

// The player's daily tasks; it stands in for the daily screens' manager
// until they are built.
class DaylyManager {
public:
    // The entry of a daily table row with rules, for the user's rules.
    static std::shared_ptr<DaylyData> CreateDaylyDataByRule(int id, const TiXmlElement* tableRules,
                                                            const TiXmlElement* userRules);

    std::list<std::shared_ptr<DaylyData>> m_daylys;
    int m_vip = 0;
};
