#pragma once

#include <map>
#include <string>

#include "Model/RegisteredObj.h"

class TiXmlElement;

// One bag entry: an ordinary item (index below 1000) or a gem (1000 to 1999).
class Item : public RegisteredObj<Item> {
public:
    static constexpr const char* s_objName = "Item";

    static bool isRegular(int index) { return index >= -999 && index <= 999; }
    static bool isGem(int index) { return index >= 1000 && index <= 1999; }

    void fillData(const TiXmlElement* element);

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    int m_itemIndex = 0;
    // Empty for stackable items; a gem with rolled effects has its own.
    std::string m_GUID;
    int m_count = 0;
    int m_reserved = 0;
    int m_addAdust = 0;
    // Effect id -> attribute.
    std::map<int, int> m_gemEffects;
};
