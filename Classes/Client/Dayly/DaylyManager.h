#pragma once

#include <list>
#include <memory>

#include "Client/Dayly/DaylyData.h"

class TiXmlElement;
class WebAnswer;

namespace engine {
class Node;
}

// The player's daily tasks; it stands in for the daily screens' manager
// until they are built. Its operations only record the calls.
class DaylyManager {
public:
    // The entry of a daily table row with rules, for the user's rules.
    static std::shared_ptr<DaylyData> CreateDaylyDataByRule(int id, const TiXmlElement* tableRules,
                                                            const TiXmlElement* userRules);

    // A tapped daily icon of the hub: the sign-in page on the hub, or a
    // confirmation whose OK posts the entry.
    void ShowDayly(const std::shared_ptr<DaylyData>& entry, engine::Node* hub);
    // Posts the selected entry; the answer goes to the hub.
    void onDaylyPost(engine::Node* hub);
    // Applies the answer of a post.
    void onDaylyPostRequest(WebAnswer& answer, engine::Node* hub);

    std::list<std::shared_ptr<DaylyData>> m_daylys;
    int m_vip = 0;
};
