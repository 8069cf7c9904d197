#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;
class WebAnswer;

// What the guild screens read from the guild service's answers: a scalar
// result, and the lists that arrive as a whole XML document in the root's
// text.
class GuildDocument {
public:
    // The root text's leading number; false when there is none (the answer
    // then changes nothing).
    static bool result(WebAnswer& answer, int& value);
    // The root of the document in the root's text, parsed into doc; null
    // when there is no text or it is no document (logged).
    static TiXmlElement* nestedRoot(WebAnswer& answer, TiXmlDocument& doc);
    // An attribute that starts with a decimal number; false, with value
    // untouched, when it is missing or no number.
    static bool intAttribute(const TiXmlElement& element, const char* name, int& value);
    // The same with 0 for a missing or unreadable one.
    static int intAttribute(const TiXmlElement& element, const char* name);
    // "" for a missing one.
    static std::string textAttribute(const TiXmlElement& element, const char* name);
};
