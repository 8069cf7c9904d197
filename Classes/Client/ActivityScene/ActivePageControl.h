#pragma once

#include <memory>
#include <string>

class ActivityScene;
class TiXmlElement;

// One tab of the activity window, described by an "activityPage.xml"
// element whose first child names its kind ("NormalPage", "TaskPage",
// "noticePage").
class ActivePageControl {
public:
    virtual ~ActivePageControl() = default;

    // The page of the kind the element names; null for another name.
    static std::shared_ptr<ActivePageControl> create(const std::string& kind);

    // What the window shows when the tab is chosen.
    virtual void onSelectPage(ActivityScene* window) = 0;
    // The kind's own attribute, from the page's first child.
    virtual void onLoad(const TiXmlElement* element) = 0;

    std::string m_desc;
    std::string m_time;
};
