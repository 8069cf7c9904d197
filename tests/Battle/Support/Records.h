#pragma once

#include <memory>

#include "Model/Equipment.h"

// An equipment piece of a part at a level and power.
inline std::shared_ptr<Equipment> piece(int part, int level, int power) {
    auto equipment = std::make_shared<Equipment>();
    equipment->m_part = part;
    equipment->m_level = level;
    equipment->m_power = power;
    return equipment;
}
