/*
 * Fills one card draw offer from the attributes of its data file element; a null element returns
 * false and changes nothing.
 */
#include "Model/RandomCardData.h"

#include "Model/XmlRead.h"

bool RandomCardData::import(const TiXmlElement* element) {
    if (!element) return false;
    xml::readInt(element, "id", m_id);
    m_name = xml::textOr(element, "name");
    xml::readInt(element, "spendItem", m_spendItem);
    xml::readInt(element, "spendCurrency", m_spendCurrency);
    xml::readInt(element, "spendCurrencyNum", m_spendCurrencyNum);
    return true;
}
