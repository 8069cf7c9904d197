/*
 * Makes an empty bitmap-font label and fills it attribute by attribute, leaving names it does not
 * handle to NodeLoader.
 */
#include "platform/layout/loaders/LabelBMFontLoader.h"

namespace engine {

Node* LabelBMFontLoader::createNode(Node*, LayoutReader*) {
    return LabelBMFont::create();
}

PropertyStatus LabelBMFontLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                              LayoutReader* reader) {
    // Unchecked cast, so node has to come from this loader's createNode. Each branch reads the
    // value as the type its setter takes; "width" is a single number, unlike the two-part sizes of
    // other kinds.
    auto* label = static_cast<LabelBMFont*>(node);
    if (name == "text")
        return applyValue<std::string>(value, [&](const std::string& t) { label->setString(t); });
    if (name == "fnt")
        return applyValue<std::string>(value, [&](const std::string& f) { label->setFntFile(f); });
    if (name == "width") return applyValue<float>(value, [&](float w) { label->setWidth(w); });
    if (name == "align")
        return applyValue<TextAlignment>(value, [&](TextAlignment a) { label->setAlignment(a); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
