/*
 * Turns text from service answers into numbers, strings and nested XML documents. The number
 * readers share one parser, so they treat trailing text and overflow alike.
 */
#include "Client/Guild/GuildDocument.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Client/WebAnswer.h"
#include "Model/Arithmetic.h"
#include "platform/base/Log.h"

namespace {

// Leading blanks and a sign are accepted and trailing text is ignored: "12abc" gives 12, while
// "abc" gives false and leaves value alone. Numbers beyond the int range end at its limits.
bool leadingNumber(const char* text, int& value) {
    char* end = nullptr;
    long long number = std::strtoll(text, &end, 10);
    if (end == text) return false;
    value = clampToInt(number);
    return true;
}

}  // namespace

bool GuildDocument::result(WebAnswer& answer, int& value) {
    if (!answer.hasRootText()) return false;
    return leadingNumber(answer.rootText().c_str(), value);
}

// The returned element belongs to doc, so the caller must keep doc alive while using it.
TiXmlElement* GuildDocument::nestedRoot(WebAnswer& answer, TiXmlDocument& doc) {
    if (!answer.hasRootText()) return nullptr;
    std::string error;
    if (!WebAnswer::parse(answer.rootText(), doc, error) || !doc.RootElement()) {
        engine::log("guild document not read: %s", error.c_str());
        doc.Clear();
        return nullptr;
    }
    return doc.RootElement();
}

bool GuildDocument::intAttribute(const TiXmlElement& element, const char* name, int& value) {
    const char* text = element.Attribute(name);
    return text && leadingNumber(text, value);
}

int GuildDocument::intAttribute(const TiXmlElement& element, const char* name) {
    int value = 0;
    return intAttribute(element, name, value) ? value : 0;
}

std::string GuildDocument::textAttribute(const TiXmlElement& element, const char* name) {
    const char* text = element.Attribute(name);
    // A std::string must not be built from a null pointer, hence the test.
    return text ? text : "";
}
