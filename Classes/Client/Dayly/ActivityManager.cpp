/*
 * Keeps a map from activity id to element name, filled from XML text and filtered by the activity
 * table; won battles are only logged.
 */
#include "Client/Dayly/ActivityManager.h"

#include <tinyxml.h>

#include "Client/StandInLog.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/files/XmlText.h"

void ActivityManager::loadActivitys(const std::string& text) {
    StandInLog::record("ActivityManager::loadActivitys");
    TiXmlDocument document;
    std::string error;
    if (!engine::XmlText::parse(text, document, error)) return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* activity = root->FirstChildElement(); activity;
         activity = activity->NextSiblingElement()) {
        int id = xml::intOr(activity, "id", 0);
        // Entries are added to the map without clearing it: a repeated id takes the later name,
        // and text that fails to parse changes nothing.
        if (GameRes::resFindActivity(id)) m_activities[id] = activity->ValueStr();
    }
}

void ActivityManager::winBattle(int mapId) {
    if (mapId == 0) return;
    StandInLog::record("ActivityManager::winBattle " + std::to_string(mapId));
}
