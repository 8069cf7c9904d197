/*
 * Copies one friend element into a plain value. Numbers and texts go through ChatDocument's
 * attribute readers, and the login time stays unparsed text for its users to interpret.
 */
#include "Client/CommonUI/FriendData.h"

#include <tinyxml.h>

#include "Client/CommonUI/ChatDocument.h"

FriendData FriendData::fromXml(const TiXmlElement& element) {
    FriendData data;
    data.party = ChatDocument::intAttribute(element, "party");
    data.lv = ChatDocument::intAttribute(element, "lv");
    data.name = ChatDocument::textAttribute(element, "name");
    data.lastLoginUTCTime = ChatDocument::textAttribute(element, "lastLoginUTCTime");
    data.friendhood = ChatDocument::intAttribute(element, "friendhood");
    return data;
}
