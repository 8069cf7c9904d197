/*
 * Copies one "Table" element of a server answer into the record. update() reads the plain columns
 * itself and then hands the same element to three readers, each of which opens one nested document
 * and stores what it finds. Every reader keeps its TiXmlDocument local, so the elements it walks
 * are valid only until it returns and only values are taken from them.
 */
#include "Client/SceneRecord.h"

#include <tinyxml.h>

#include <string>

#include "Client/WebAnswer.h"
#include "Model/XmlRead.h"
#include "platform/base/Log.h"

void SceneRecord::update(const TiXmlElement* table) {
    // Without a table the whole record stays as it was, whereas a table that lacks a column sets
    // that column to 0.
    if (!table) return;
    m_mapId = WebAnswer::childInt(table, "mapid");
    m_step = WebAnswer::childInt(table, "step");
    m_totalStep = WebAnswer::childInt(table, "totalStep");
    m_isStepClear = WebAnswer::childInt(table, "isStepClear") != 0;
    m_normalFinished = WebAnswer::childInt(table, "normalFinished");
    m_hardFinished = WebAnswer::childInt(table, "hardFinished");
    m_elitFinished = WebAnswer::childInt(table, "elitFinished");
    readEvaluations(table);
    readStarRewards(table);
    readStepEvent(table);
}

void SceneRecord::readEvaluations(const TiXmlElement* table) {
    TiXmlDocument doc;
    // root points into the tree doc owns, so doc has to outlive the loop. A null root gives a loop
    // of zero rounds.
    const TiXmlElement* root = WebAnswer::nested(table, "evaluation", doc);
    for (const TiXmlElement* e = root ? root->FirstChildElement("Evaluation") : nullptr; e;
         e = e->NextSiblingElement("Evaluation")) {
        // The three maps get their entry under the same key. If a mapID occurs twice the later
        // element wins, and an element without one is filed under 0.
        int mapId = xml::intOr(e, "mapID", 0);
        m_evaluate[mapId] = xml::intOr(e, "evaluate", 0);
        m_count[mapId] = xml::intOr(e, "count", 0);
        m_reset[mapId] = xml::intOr(e, "reset", 0);
    }
}

void SceneRecord::readStarRewards(const TiXmlElement* table) {
    TiXmlDocument doc;
    const TiXmlElement* root = WebAnswer::nested(table, "starRewardRecord", doc);
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        // A new object replaces the scene's old one instead of changing it in place, so code still
        // holding the old pointer keeps seeing the old states.
        auto boxes = std::make_shared<StarReward>();
        boxes->m_boxState1 = xml::intOr(e, "boxState1", 0);
        boxes->m_boxState2 = xml::intOr(e, "boxState2", 0);
        boxes->m_boxState3 = xml::intOr(e, "boxState3", 0);
        m_starReward[xml::intOr(e, "scene", 0)] = boxes;
    }
}

// The step event comes as the inside of a "StepEvent" element.
void SceneRecord::readStepEvent(const TiXmlElement* table) {
    const TiXmlElement* field = table->FirstChildElement("stepEvent");
    if (!field) return;
    TiXmlDocument doc;
    std::string error;
    // The added element supplies the single root a document needs, even if the text holds several
    // elements side by side. On a parse error the previous event is kept.
    if (!WebAnswer::parse("<StepEvent>" + WebAnswer::text(field) + "</StepEvent>", doc, error)) {
        engine::log("stepEvent is not XML: %s", error.c_str());
        return;
    }
    m_stepEvent.fromXml(doc.RootElement());
}

int SceneRecord::getFinished(int difficulty) const {
    switch (difficulty) {
        case 1:
            return m_normalFinished;
        case 2:
            return m_hardFinished;
        case 3:
            return m_elitFinished;
        default:
            return 0;
    }
}
