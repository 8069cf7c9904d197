/*
 * Fills one backup candidate from its XML element, attribute by attribute.
 */
#include "Client/ActScene/ActSceneFriendData.h"

#include "Model/XmlRead.h"

ActSceneFriendData::ActSceneFriendData(const TiXmlElement* candidate) {
    xml::readString(candidate, "uid", uid);
    xml::readString(candidate, "name", name);
    xml::readInt(candidate, "friendhood", friendhood);
    xml::readInt(candidate, "backupNum", backupNum);
    xml::readInt(candidate, "party", party);
    xml::readInt(candidate, "lv", lv);
    // The attributes count from 1 and the array from 0: cardIndex1 goes to cardIndex[0],
    // cardIndex4 to cardIndex[3].
    for (int k = 0; k < kHeads; ++k)
        xml::readInt(candidate, ("cardIndex" + std::to_string(k + 1)).c_str(), cardIndex[k]);
}
