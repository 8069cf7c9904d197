#pragma once

#include <string>

#include "Client/ActivityScene/ActivePageControl.h"

// The page of a notice text the game server holds under a key ("notice").
class NoticePage : public ActivePageControl {
public:
    static constexpr const char* kKind = "noticePage";

    void onSelectPage(ActivityScene* window) override;
    void onLoad(const TiXmlElement* element) override;

    std::string m_notice;
};
