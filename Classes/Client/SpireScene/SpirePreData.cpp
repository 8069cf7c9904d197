/*
 * Fills one ranking record from the attributes of its XML element, starting from the defaults of
 * its fields.
 */
#include "Client/SpireScene/SpirePreData.h"

#include "Model/XmlRead.h"

SpirePreData::SpirePreData(const TiXmlElement* ranking) {
    xml::readString(ranking, "name", name);
    xml::readInt(ranking, "party", party);
    xml::readInt(ranking, "rank1", rank1);
    xml::readInt(ranking, "rank2", rank2);
    xml::readInt(ranking, "awardSpire", awardSpire);
}
