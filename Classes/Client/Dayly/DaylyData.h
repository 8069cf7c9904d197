#pragma once

#include <string>

// One daily entry of the player's: the hub's icon, the uses made today and
// the uses allowed a day, with the extra uses of VIP levels 1 to 5.
class DaylyData {
public:
    static constexpr int kVipLevels = 5;

    virtual ~DaylyData() = default;

    int m_id = 0;
    int m_times = 0;
    std::string m_iconName;
    // -1 only in an entry the daily answer never filled.
    int m_baseTime = -1;
    int m_vipAdd[kVipLevels] = {};
};
