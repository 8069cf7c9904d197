#include "Client/Dayly/ActivityManager.h"

#include <tinyxml.h>

#include "Client/StandInLog.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"

void ActivityManager::loadActivitys(const std::string& text) {
    StandInLog::record("ActivityManager::loadActivitys");
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (!root) return;
    for (const TiXmlElement* activity = root->FirstChildElement(); activity;
         activity = activity->NextSiblingElement()) {
        int id = xml::intOr(activity, "id", 0);
        if (GameRes::resFindActivity(id)) m_activities[id] = activity->ValueStr();
    }
}

void ActivityManager::winBattle(int mapId) {
    if (mapId == 0) return;
    StandInLog::record("ActivityManager::winBattle " + std::to_string(mapId));
}
