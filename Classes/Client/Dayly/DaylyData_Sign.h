#pragma once

#include <memory>
#include <vector>

#include "Client/Dayly/DaylyData.h"
#include "Model/Reward.h"

// The daily sign-in entry: one reward per day of the cycle, in order, and
// the days already signed in the current cycle.
class DaylyData_Sign : public DaylyData {
public:
    std::vector<std::shared_ptr<Reward>> m_rewards;
    int m_signDay = 0;
};
