#pragma once

#include <string>

// One daily entry as the client logic reads it from the daily answer.
struct DaylyData {
    int m_id = 0;
    int m_times = 0;
    std::string m_iconName;
    int m_baseTime = -1;
    int m_vipAdd[5] = {};
};
