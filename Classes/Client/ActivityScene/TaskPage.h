#pragma once

#include "Client/ActivityScene/ActivePageControl.h"

// The page of an event's quests ("activeTaskId"), each with its claim.
class TaskPage : public ActivePageControl {
public:
    static constexpr const char* kKind = "TaskPage";

    void onSelectPage(ActivityScene* window) override;
    void onLoad(const TiXmlElement* element) override;

    int m_activeTaskId = 0;
};
