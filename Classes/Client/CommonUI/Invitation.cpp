/*
 * Builds a friend invitation from its XML element; kind and requestId are not read and keep their
 * defaults, kFriend and 0.
 */
#include "Client/CommonUI/Invitation.h"

#include <tinyxml.h>

#include "Client/CommonUI/ChatDocument.h"

Invitation Invitation::fromXml(const TiXmlElement& element) {
    Invitation data;
    data.party = ChatDocument::intAttribute(element, "party");
    data.lv = ChatDocument::intAttribute(element, "lv");
    data.name = ChatDocument::textAttribute(element, "name");
    return data;
}
