#pragma once

#include "Client/ActivityScene/ActivePageControl.h"

// The page of the activity rows.
class ActivePageNormal : public ActivePageControl {
public:
    static constexpr const char* kKind = "NormalPage";

    void onSelectPage(ActivityScene* window) override;
    void onLoad(const TiXmlElement*) override {}
};
