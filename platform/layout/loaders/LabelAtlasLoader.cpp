/*
 * Makes character-atlas labels. The atlas picture, cell size and first character are needed at
 * creation, so createNode reads them straight from the reader, and setProperty later only
 * acknowledges them.
 */
#include "platform/layout/loaders/LabelAtlasLoader.h"

#include "platform/layout/LayoutReader.h"

namespace engine {

Node* LabelAtlasLoader::createNode(Node*, LayoutReader* reader) {
    std::string charMap = reader->getAttribute("charMap");
    std::string startChar = reader->getAttribute("startChar");
    Size item;
    // Without a picture name, a readable cell size or a start of at most one byte no label is
    // made. A character of several UTF-8 bytes is therefore refused.
    if (charMap.empty() || !LayoutValue::read(reader->getAttribute("itemSize"), item) ||
        startChar.size() > 1) {
        return nullptr;
    }
    // The cast keeps codes above 127 from turning negative. "A" gives 65, and an empty value gives
    // '0', which is 48.
    int first = startChar.empty() ? '0' : static_cast<unsigned char>(startChar[0]);
    return LabelAtlas::create(reader->getAttribute("text"), charMap, static_cast<int>(item.width),
                              static_cast<int>(item.height), first);
}

PropertyStatus LabelAtlasLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                             LayoutReader* reader) {
    // Already used by createNode; answering Set keeps them from reaching NodeLoader as names it
    // has to judge.
    if (name == "charMap" || name == "itemSize" || name == "startChar") return PropertyStatus::Set;
    auto* label = static_cast<LabelAtlas*>(node);
    if (name == "text")
        return applyValue<std::string>(value, [&](const std::string& t) { label->setString(t); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
