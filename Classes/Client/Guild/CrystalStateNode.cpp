/*
 * Reads one scene's crystal count; a null element changes nothing and returns the id already held.
 */
#include "Client/Guild/CrystalStateNode.h"

#include <tinyxml.h>

#include "Client/Guild/GuildDocument.h"

int CrystalStateNode::load(const TiXmlElement* element) {
    if (!element) return m_sceneId;
    m_sceneId = GuildDocument::intAttribute(*element, "sceneId");
    m_crystal = GuildDocument::intAttribute(*element, "crystal");
    return m_sceneId;
}
