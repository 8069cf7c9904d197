/*
 * Makes scroll views and sets their size, direction and bounce from attributes, passing the rest
 * to LayerLoader. The child element does not become an ordinary child but is installed as the
 * view's container.
 */
#include "platform/layout/loaders/ScrollViewLoader.h"

namespace engine {
namespace {

// Leaves direction unwritten when the word is unknown, so the caller must test the result before
// using it.
bool directionNamed(const std::string& name, ScrollViewDirection& direction) {
    if (name == "horizontal")
        direction = ScrollViewDirection::Horizontal;
    else if (name == "vertical")
        direction = ScrollViewDirection::Vertical;
    else if (name == "both")
        direction = ScrollViewDirection::Both;
    else
        return false;
    return true;
}

}  // namespace

Node* ScrollViewLoader::createNode(Node*, LayoutReader*) {
    // A view of 200 by 200 until a "viewSize" attribute replaces it.
    return ScrollView::create(Size(200, 200));
}

PropertyStatus ScrollViewLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                             LayoutReader* reader) {
    auto* view = static_cast<ScrollView*>(node);
    if (name == "viewSize") return applyValue<Size>(value, [&](const Size& s) { view->setViewSize(s); });
    if (name == "bounceable") return applyValue<bool>(value, [&](bool b) { view->setBounceable(b); });
    if (name == "direction") {
        ScrollViewDirection direction;
        // A bad word returns before the setter, so the view keeps its direction.
        if (!directionNamed(value, direction)) return PropertyStatus::BadValue;
        view->setDirection(direction);
        return PropertyStatus::Set;
    }
    return LayerLoader::setProperty(node, name, value, reader);
}

// The z order is ignored, since the container is set rather than added at a depth. This relies on
// getMaxChildren being 1: a second call would set another container.
void ScrollViewLoader::addChildNode(Node* node, Node* child, int) {
    static_cast<ScrollView*>(node)->setContainer(child);
}

}  // namespace engine
