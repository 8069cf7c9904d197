/*
 * Fills the battle state from one XML element: the double-score attributes first, then a fresh
 * record for each GuildBattleScene child.
 */
#include "Client/Guild/GuildBattleData.h"

#include <tinyxml.h>

#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/Guild/GuildDocument.h"

int GuildBattleData::load(const TiXmlElement* element) {
    if (!element) return 0;
    // Cleared after the null check, so a null element leaves the earlier state whole.
    m_scenes.clear();
    m_currentDoubleScene = GuildDocument::intAttribute(*element, "m_currentDoubleScene");
    m_nextDoubleScene = GuildDocument::intAttribute(*element, "m_nextDoubleScene");
    m_doubleHour = GuildDocument::intAttribute(*element, "m_doubleHour");
    for (const TiXmlElement* child = element->FirstChildElement("GuildBattleScene"); child;
         child = child->NextSiblingElement("GuildBattleScene")) {
        auto scene = std::make_shared<GuildBattleSceneData>();
        int id = scene->load(child);
        // A repeated id replaces the earlier record.
        if (id != -1) m_scenes[id] = scene;
    }
    return 1;
}
