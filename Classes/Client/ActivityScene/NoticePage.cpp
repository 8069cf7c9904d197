/*
 * Keeps the notice key from the page's element and asks the window for that notice when selected.
 */
#include "Client/ActivityScene/NoticePage.h"

#include "Client/ActivityScene/ActivityScene.h"
#include "Model/XmlRead.h"

void NoticePage::onSelectPage(ActivityScene* window) {
    if (window) window->getNotice(m_notice);
}

void NoticePage::onLoad(const TiXmlElement* element) {
    if (element) m_notice = xml::textOr(element, "notice");
}
