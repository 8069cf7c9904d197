#pragma once

#include "Client/ActivityScene/GameActivity.h"

// A meal of energy to be claimed while its hours last, "times" a day.
class FoodActivity : public GameActivity {
public:
    static constexpr const char* kName = "FoodActivity";

    std::string getName() const override { return kName; }
    void fillData(const TiXmlElement* element) override;
    std::string getContext() const override;
    // Claims the meal ("doActivity"); the answer floats its energy over the
    // node.
    void doActive(engine::Node* node) override;
    bool isDone() const override { return m_isDone >= m_times; }

    int m_isDone = 0;
};
