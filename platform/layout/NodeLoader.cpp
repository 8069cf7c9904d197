/*
 * Makes plain nodes and applies the attributes that all node kinds share. setProperty matches the
 * attribute name, parses the text through LayoutValue and calls the node's setter only when the
 * parse succeeds, so a bad value leaves the node unchanged. Derived loaders handle their own names
 * first and pass the rest down to here.
 */
#include "platform/layout/NodeLoader.h"

namespace engine {

NodeLoader* NodeLoader::loader() {
    return create<NodeLoader>();
}

Node* NodeLoader::createNode(Node*, LayoutReader*) {
    return Node::create();
}

PropertyStatus NodeLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                       LayoutReader*) {
    if (name == "tag") return applyValue<int>(value, [&](int tag) { node->setTag(tag); });
    if (name == "pos") return applyValue<Point>(value, [&](const Point& p) { node->setPosition(p); });
    if (name == "anchor") return applyValue<Point>(value, [&](const Point& p) { node->setAnchorPoint(p); });
    if (name == "size") return applyValue<Size>(value, [&](const Size& s) { node->setContentSize(s); });
    if (name == "rotation") return applyValue<float>(value, [&](float r) { node->setRotation(r); });
    if (name == "visible") return applyValue<bool>(value, [&](bool v) { node->setVisible(v); });
    if (name == "color") return applyValue<Color3B>(value, [&](const Color3B& c) { node->setColor(c); });
    if (name == "ignoreAnchor")
        return applyValue<bool>(value, [&](bool i) { node->ignoreAnchorPointForPosition(i); });
    if (name == "cascadeOpacity")
        return applyValue<bool>(value, [&](bool c) { node->setCascadeOpacityEnabled(c); });
    if (name == "cascadeColor")
        return applyValue<bool>(value, [&](bool c) { node->setCascadeColorEnabled(c); });
    if (name == "scaleX") return applyValue<float>(value, [&](float s) { node->setScaleX(s); });
    if (name == "scaleY") return applyValue<float>(value, [&](float s) { node->setScaleY(s); });
    // Both axes are parsed before either is set, so a bad second number cannot leave the node half
    // scaled. A "scale" applied after "scaleX" or "scaleY" replaces both.
    if (name == "scale") {
        Point scale;
        if (!LayoutValue::readScale(value, scale)) return PropertyStatus::BadValue;
        node->setScaleX(scale.x);
        node->setScaleY(scale.y);
        return PropertyStatus::Set;
    }
    if (name == "opacity") {
        int opacity = 0;
        if (!LayoutValue::readByte(value, opacity)) return PropertyStatus::BadValue;
        // readByte has already limited the number to 0-255, so the narrowing loses nothing.
        node->setOpacity(static_cast<std::uint8_t>(opacity));
        return PropertyStatus::Set;
    }
    // End of the chain for derived kinds too: a name no loader matched is told apart from a known
    // name with a bad value.
    return PropertyStatus::Unknown;
}

void NodeLoader::addChildNode(Node* node, Node* child, int zOrder) {
    node->addChild(child, zOrder);
}

}  // namespace engine
