/*
 * Shows the event's quests on selection; an id of 0, as from an absent attribute, shows nothing
 * new.
 */
#include "Client/ActivityScene/TaskPage.h"

#include "Client/ActivityScene/ActivityScene.h"
#include "Model/XmlRead.h"

void TaskPage::onSelectPage(ActivityScene* window) {
    if (window && m_activeTaskId > 0) window->showActivityTask(m_activeTaskId);
}

void TaskPage::onLoad(const TiXmlElement* element) {
    if (element) m_activeTaskId = xml::intOr(element, "activeTaskId", 0);
}
