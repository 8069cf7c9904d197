/*
 * Turns server answers into numbers and record lists, with leadingNumber as the one number parser
 * behind scalars, "result" children and attributes. A list goes from read to children, which
 * parses the text and picks the elements, and then to the record type's fromXml, which calls back
 * into the attribute readers here.
 */
#include "Client/CommonUI/ChatDocument.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Client/CommonUI/ChatData.h"
#include "Client/CommonUI/FriendData.h"
#include "Client/CommonUI/Invitation.h"
#include "Client/WebAnswer.h"
#include "Model/Arithmetic.h"
#include "platform/base/Log.h"

namespace {

// Text after the number is ignored and value changes only on success: "12abc" gives 12, "abc"
// gives false. strtoll saturates on overflow and clampToInt then brings the number into int range.
bool leadingNumber(const std::string& text, int& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    long long number = std::strtoll(start, &end, 10);
    if (end == start) return false;
    value = clampToInt(number);
    return true;
}

}  // namespace

bool ChatDocument::scalar(WebAnswer& answer, int& value) {
    return leadingNumber(answer.rootText(), value);
}

bool ChatDocument::result(WebAnswer& answer, int& value) {
    TiXmlElement* root = answer.root();
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    return result && leadingNumber(WebAnswer::text(result), value);
}

// The returned pointers point into doc, so doc must outlive them and stay unmodified.
std::vector<const TiXmlElement*> ChatDocument::children(const std::string& text, const char* elementName,
                                                        TiXmlDocument& doc) {
    std::vector<const TiXmlElement*> found;
    std::string error;
    if (!WebAnswer::parse(text, doc, error) || !doc.RootElement()) {
        engine::log("chat document not read: %s", error.c_str());
        // A failed parse can leave part of a tree behind. Clearing it leaves no root, which is how
        // read recognises the failure.
        doc.Clear();
        return found;
    }
    for (const TiXmlElement* child = doc.RootElement()->FirstChildElement(elementName); child;
         child = child->NextSiblingElement(elementName))
        found.push_back(child);
    return found;
}

template <class Record>
bool ChatDocument::read(const std::string& text, const char* elementName, std::vector<Record>& records) {
    TiXmlDocument doc;
    std::vector<const TiXmlElement*> elements = children(text, elementName, doc);
    // A root without matching children is still a success and empties the list; only a missing
    // root returns false.
    if (!doc.RootElement()) return false;
    records.clear();
    for (const TiXmlElement* element : elements) records.push_back(Record::fromXml(*element));
    return true;
}

// The template's body is in this source file, so a further record type needs its own line here to
// link.
template bool ChatDocument::read(const std::string&, const char*, std::vector<ChatData>&);
template bool ChatDocument::read(const std::string&, const char*, std::vector<FriendData>&);
template bool ChatDocument::read(const std::string&, const char*, std::vector<Invitation>&);

int ChatDocument::intAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    int number = 0;
    return value && leadingNumber(value, number) ? number : 0;
}

std::string ChatDocument::textAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? value : "";
}
