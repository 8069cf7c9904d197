/*
 * Maps a class number or a creature id to a picture file name, and to an empty string when there
 * is none.
 */
#include "Client/ActScene/ActPortraits.h"

#include "Model/GameRes.h"
#include "Model/XmlRead.h"

namespace {

constexpr const char* kPortraits[] = {"monster/datianshitou.png", "monster/meimotou.png",
                                      "monster/renyutou.png", "monster/yaojingtou.png",
                                      "monster/youlingtou.png"};

}  // namespace

std::string ActPortraits::classPortrait(int party) {
    // Classes count from 1 and the table from 0: party 5 reads entry 4.
    return party >= 1 && party <= 5 ? kPortraits[party - 1] : "";
}

std::string ActPortraits::cardHead(int creatureId) {
    const TiXmlElement* creature = GameRes::resFindCreatureData(creatureId);
    if (!creature) return "";
    const std::string pic = xml::textOr(creature, "pic");
    return pic.empty() ? "" : pic + "tou.png";
}
