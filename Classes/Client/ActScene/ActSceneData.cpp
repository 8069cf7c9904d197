/*
 * Fills one ranking entry from its XML element, each field from the attribute of the same name.
 */
#include "Client/ActScene/ActSceneData.h"

#include "Model/XmlRead.h"

ActSceneData::ActSceneData(const TiXmlElement* ranking) {
    xml::readString(ranking, "name", name);
    xml::readInt(ranking, "party", party);
    xml::readInt(ranking, "damage", damage);
    xml::readInt(ranking, "rank", rank);
    xml::readInt(ranking, "runestone", runestone);
}
