/*
 * Copies one server entry out of its XML element, finding each value by a child element spelled
 * exactly like the field, so renaming a field here must leave its string literal as it is.
 */
#include "Client/ServerInfo.h"

#include "Client/WebAnswer.h"

void ServerInfo::fromXml(const TiXmlElement* element) {
    m_serverID = WebAnswer::childInt(element, "m_serverID");
    m_serverName = WebAnswer::childText(element, "m_serverName");
    m_domain = WebAnswer::childText(element, "m_domain");
    m_pvpServerIP = WebAnswer::childText(element, "m_pvpServerIP");
    m_rating = WebAnswer::childInt(element, "m_rating");
    m_voteUrl = WebAnswer::childText(element, "m_voteUrl");
    m_costomUrl = WebAnswer::childText(element, "m_costomUrl");
    m_sysMsg = WebAnswer::childText(element, "m_sysMsg");
    appstoreCheck = WebAnswer::childInt(element, "appstoreCheck");
    MyCardGPMix = WebAnswer::childInt(element, "MyCardGPMix");
}
