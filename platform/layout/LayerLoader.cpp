/*
 * Creates plain layers and sets the three properties that a layer adds to a node. Names it does
 * not recognise go on to NodeLoader::setProperty, whose status is returned as it is.
 */
#include "platform/layout/LayerLoader.h"

namespace engine {

LayerLoader* LayerLoader::loader() {
    return create<LayerLoader>();
}

Node* LayerLoader::createNode(Node*, LayoutReader*) {
    return Layer::create();
}

PropertyStatus LayerLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                        LayoutReader* reader) {
    // The cast is unchecked: the node must be a Layer, as createNode makes it, and an overriding
    // createNode has to keep to that.
    auto* layer = static_cast<Layer*>(node);
    if (name == "touchEnabled") return applyValue<bool>(value, [&](bool on) { layer->setTouchEnabled(on); });
    if (name == "touchPriority") return applyValue<int>(value, [&](int p) { layer->setTouchPriority(p); });
    if (name == "keypadEnabled")
        return applyValue<bool>(value, [&](bool on) { layer->setKeypadEnabled(on); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
