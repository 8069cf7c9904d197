/*
 * Turns the RankingData children of a root element into plain entries, one attribute at a time. A
 * null root gives an empty list and a null element an entry of defaults.
 */
#include "Client/PvPScene/PvPItemData.h"

#include <tinyxml.h>

#include "Model/XmlRead.h"

PvPItemData PvPItemData::fromXml(const TiXmlElement* element) {
    PvPItemData entry;
    if (!element) return entry;
    entry.uid = xml::textOr(element, "uid");
    entry.uname = xml::textOr(element, "uname");
    entry.party = xml::intOr(element, "party", 0);
    entry.lv = xml::intOr(element, "lv", 0);
    entry.score = xml::intOr(element, "score", 0);
    entry.ranking = xml::intOr(element, "ranking", 0);
    return entry;
}

std::vector<PvPItemData> PvPItemData::listOf(const TiXmlElement* root) {
    std::vector<PvPItemData> entries;
    // Both lookups name the tag, so children of other kinds are skipped.
    for (const TiXmlElement* e = root ? root->FirstChildElement("RankingData") : nullptr; e;
         e = e->NextSiblingElement("RankingData"))
        entries.push_back(fromXml(e));
    return entries;
}
