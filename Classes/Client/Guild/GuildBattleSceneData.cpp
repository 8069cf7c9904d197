/*
 * Fills one battle scene from a service element and sums the points set against its owner. Loading
 * joins the element with the data file's entry for the same scene id, then builds the guild map
 * that the sum walks.
 */
#include "Client/Guild/GuildBattleSceneData.h"

#include <tinyxml.h>

#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/GuildDocument.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"

int GuildBattleSceneData::load(const TiXmlElement* element) {
    if (!element) return 0;
    m_guilds.clear();
    m_sceneId = GuildDocument::intAttribute(*element, "sceneId");
    // Without an entry for this id both values keep what they held before.
    if (const TiXmlElement* entry = GameRes::resFindGBSceneData(m_sceneId)) {
        m_bpReq = GuildDocument::intAttribute(*entry, "bpReq");
        m_product = GuildDocument::intAttribute(*entry, "product");
    }
    m_ownerGuildName = GuildDocument::textAttribute(*element, "ownerGuildName");
    m_ownerGuild = GuildDocument::intAttribute(*element, "ownerGuild");
    m_battlePointLeft = GuildDocument::intAttribute(*element, "battlePointLeft");
    m_battlePointTotal = GuildDocument::intAttribute(*element, "battlePointTotal");
    m_timeLeftS = GuildDocument::intAttribute(*element, "timeLeftS");
    for (const TiXmlElement* child = element->FirstChildElement("BattleGuild"); child;
         child = child->NextSiblingElement("BattleGuild")) {
        auto guild = std::make_shared<BattleGuildData>();
        int id = guild->load(child);
        // A guild with id -1 is dropped; of two with the same id the later one stays.
        if (id != -1) m_guilds[id] = guild;
    }
    return m_sceneId;
}

int GuildBattleSceneData::getEnemyBP() const {
    int sum = 0;
    for (const auto& [id, guild] : m_guilds) {
        // With owner 7 holding 600 and guilds 8 and 9 holding 300 and 200, the result is 500.
        if (guild && guild->m_guildId != m_ownerGuild) sum = saturatedAdd(sum, guild->m_battlePointLeft);
    }
    return sum;
}
