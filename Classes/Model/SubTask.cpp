/*
 * Sets the done flag; any text but "True" clears it.
 */
#include "Model/SubTask.h"

#include <tinyxml.h>

#include "Model/XmlRead.h"

void SubTask::fillData(const TiXmlElement* element) {
    if (!element) return;
    m_done = xml::textOr(element, "m_isDone") == "True";
}
