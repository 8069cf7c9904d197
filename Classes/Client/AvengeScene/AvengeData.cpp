/*
 * Copies a battle record's attributes into a plain struct returned by value, so the result keeps
 * no pointer into the XML and can outlive the document.
 */
#include "Client/AvengeScene/AvengeData.h"

#include "Model/XmlRead.h"

AvengeData AvengeData::fromXml(const TiXmlElement& record) {
    AvengeData data;
    data.uid1 = xml::textOr(&record, "uid1");
    data.uid2 = xml::textOr(&record, "uid2");
    data.party1 = xml::intOr(&record, "party1", 0);
    data.party2 = xml::intOr(&record, "party2", 0);
    data.lv1 = xml::intOr(&record, "lv1", 0);
    data.lv2 = xml::intOr(&record, "lv2", 0);
    data.battleTime = xml::textOr(&record, "battleTime");
    data.mode = xml::intOr(&record, "mode", 0);
    data.uidWin = xml::textOr(&record, "uidWin");
    // The default makes a missing attribute look the same as a sent 0, here an even score, so
    // callers cannot tell the two apart.
    data.scoreApart = xml::intOr(&record, "scoreApart", 0);
    data.isAvenge = xml::intOr(&record, "isAvenge", 0);
    data.name1 = xml::textOr(&record, "name1");
    data.name2 = xml::textOr(&record, "name2");
    data.score1 = xml::intOr(&record, "score1", 0);
    data.score2 = xml::intOr(&record, "score2", 0);
    data.lootRatio = xml::intOr(&record, "lootRatio", 0);
    data.culNum = xml::intOr(&record, "culNum", 0);
    return data;
}
