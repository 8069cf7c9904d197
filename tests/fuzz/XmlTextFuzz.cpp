// The XML entry point on arbitrary text. Beside crashes it checks the promise
// every reader relies on: TinyXML never nests deeper than the check counted,
// so text the check passes cannot exhaust the stack.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/XmlText.h"

namespace {
int treeDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) {
        int below = 1 + treeDepth(e);
        if (below > deepest) deepest = below;
    }
    return deepest;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    std::string error;
    bool parsed = engine::XmlText::parse(text, document, error);
    int counted = engine::XmlText::nestingDepth(text.c_str());
    if (parsed && treeDepth(&document) > counted) std::abort();
    // Text the check lets through, parsed by TinyXML alone: even a tree
    // left half-built by an error stays within what was counted.
    if (engine::XmlText::firstBadUtf8(text.c_str()) < 0 && counted <= engine::XmlText::kMaxDepth) {
        TiXmlDocument raw;
        raw.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (treeDepth(&raw) > counted) std::abort();
    }
    return 0;
}
