/*
 * Makes an empty TrueType label, then applies text, font, box and alignment to it one attribute at
 * a time; other names fall through to NodeLoader.
 */
#include "platform/layout/loaders/LabelTTFLoader.h"

namespace engine {

Node* LabelTTFLoader::createNode(Node*, LayoutReader*) {
    return LabelTTF::create();
}

PropertyStatus LabelTTFLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                           LayoutReader* reader) {
    // Nothing checks this cast: node must be a LabelTTF.
    auto* label = static_cast<LabelTTF*>(node);
    if (name == "text")
        return applyValue<std::string>(value, [&](const std::string& t) { label->setString(t); });
    if (name == "font")
        return applyValue<std::string>(value, [&](const std::string& f) { label->setFontName(f); });
    if (name == "fontSize") return applyValue<float>(value, [&](float s) { label->setFontSize(s); });
    if (name == "dimensions") return applyValue<Size>(value, [&](const Size& d) { label->setDimensions(d); });
    // The two alignments are separate enum types, so the words "align" accepts are read apart from
    // those of "valign", and each changes one axis without touching the other.
    if (name == "align") {
        return applyValue<TextAlignment>(value, [&](TextAlignment a) { label->setHorizontalAlignment(a); });
    }
    if (name == "valign") {
        return applyValue<VerticalTextAlignment>(
            value, [&](VerticalTextAlignment a) { label->setVerticalAlignment(a); });
    }
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
