#pragma once

#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "Model/Arithmetic.h"

// Attribute readers of the data-file and server elements: an absent
// attribute leaves the field as it was.
namespace xml {

// As TinyXML's integer read (leading number, the rest ignored; no number
// leaves the field as it was), but a number outside the int range is
// clamped instead of overflowing.
inline bool readInt(const TiXmlElement* element, const char* name, int& field) {
    const char* value = element->Attribute(name);
    if (!value) return false;
    char* end = nullptr;
    long long number = std::strtoll(value, &end, 10);
    if (end == value) return false;
    field = clampToInt(number);
    return true;
}

inline bool readDouble(const TiXmlElement* element, const char* name, double& field) {
    return element->QueryDoubleAttribute(name, &field) == TIXML_SUCCESS;
}

inline bool readString(const TiXmlElement* element, const char* name, std::string& field) {
    const char* value = element->Attribute(name);
    if (!value) return false;
    field = value;
    return true;
}

inline int intOr(const TiXmlElement* element, const char* name, int fallback) {
    readInt(element, name, fallback);
    return fallback;
}

inline std::string textOr(const TiXmlElement* element, const char* name, const std::string& fallback = "") {
    const char* value = element->Attribute(name);
    return value ? value : fallback;
}

// Server answers carry values as child elements' texts: a child without
// text reads as 0, a missing child leaves the field as it was.
inline bool readChildInt(const TiXmlElement* element, const char* name, int& field) {
    const TiXmlElement* child = element->FirstChildElement(name);
    if (!child) return false;
    const char* text = child->GetText();
    field = text ? clampedAtoi(text) : 0;
    return true;
}

}  // namespace xml
