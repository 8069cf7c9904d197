/*
 * Loads an item from its XML element and moves it through the binary streams, where m_reserved
 * travels too although the XML loader does not set it.
 */
#include "Model/Item.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "Model/XmlRead.h"

void Item::fillData(const TiXmlElement* element) {
    if (!element) return;
    xml::readInt(element, "itemIndex", m_itemIndex);
    m_GUID = xml::textOr(element, "itemGUID");
    m_addAdust = xml::intOr(element, "addAdust", 0);
    xml::readInt(element, "num", m_count);
    const TiXmlElement* effects = element->FirstChildElement("gemEffects");
    // Without a gemEffects child the map stays as it was.
    if (!effects) return;
    for (auto* effect = effects->FirstChildElement("gemEffect"); effect;
         effect = effect->NextSiblingElement("gemEffect")) {
        int id = xml::intOr(effect, "gemEffectId", 0);
        // The first listing of an effect id wins.
        m_gemEffects.emplace(id, xml::intOr(effect, "gemEffectAttr", 0));
    }
}

// The stream carries no field names, so this order must match the one in readFrom exactly.
void Item::writeTo(OutputStream& out) const {
    out << m_itemIndex << m_GUID << m_count << m_reserved << m_addAdust << m_gemEffects;
}

void Item::readFrom(InputStream& in) {
    in >> m_itemIndex >> m_GUID >> m_count >> m_reserved >> m_addAdust >> m_gemEffects;
}
