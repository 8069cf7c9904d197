/*
 * Copies a chat element's attributes into a plain record through ChatDocument's two attribute
 * readers, so a damaged or absent attribute costs only its own field and the line is still listed.
 */
#include "Client/CommonUI/ChatData.h"

#include <tinyxml.h>

#include "Client/CommonUI/ChatDocument.h"

ChatData ChatData::fromXml(const TiXmlElement& element) {
    ChatData data;
    data.party = ChatDocument::intAttribute(element, "party");
    data.lv = ChatDocument::intAttribute(element, "lv");
    data.channel = ChatDocument::intAttribute(element, "channel");
    data.name = ChatDocument::textAttribute(element, "name");
    data.toName = ChatDocument::textAttribute(element, "toName");
    data.chat = ChatDocument::textAttribute(element, "chat");
    data.time = ChatDocument::textAttribute(element, "time");
    return data;
}
