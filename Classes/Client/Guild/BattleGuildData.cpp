/*
 * Fills one guild's record from XML, with each member parsed by GBMemberData, whose load returns
 * the map key.
 */
#include "Client/Guild/BattleGuildData.h"

#include <tinyxml.h>

#include "Client/Guild/GBMemberData.h"
#include "Client/Guild/GuildDocument.h"

int BattleGuildData::load(const TiXmlElement* element) {
    // A null element leaves the earlier data untouched.
    if (!element) return 0;
    m_members.clear();
    m_guildId = GuildDocument::intAttribute(*element, "guildId");
    m_guildName = GuildDocument::textAttribute(*element, "guildName");
    m_sceneVP = GuildDocument::intAttribute(*element, "sceneVP");
    m_battlePointLeft = GuildDocument::intAttribute(*element, "battlePointLeft");
    m_battlePointTotal = GuildDocument::intAttribute(*element, "battlePointTotal");
    for (const TiXmlElement* child = element->FirstChildElement("BattleMember"); child;
         child = child->NextSiblingElement("BattleMember")) {
        auto member = std::make_shared<GBMemberData>();
        std::string uid = member->load(child);
        // A member without a user id is dropped; of two with the same id, the later one stays.
        if (!uid.empty()) m_members[uid] = member;
    }
    return m_guildId;
}
