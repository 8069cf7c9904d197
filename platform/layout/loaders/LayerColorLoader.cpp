/*
 * Makes an opaque white layer; its attributes are handled by LayerLoader.
 */
#include "platform/layout/loaders/LayerColorLoader.h"

namespace engine {

Node* LayerColorLoader::createNode(Node*, LayoutReader*) {
    return LayerColor::create(Color4B{255, 255, 255, 255});
}

}  // namespace engine
