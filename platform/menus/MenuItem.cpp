/*
 * Sets up a menu entry centred on its position, runs its selector on activation and computes its
 * touch area.
 */
#include "platform/menus/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Selector<Ref*>& selector) {
    return engine::create<MenuItem>(selector);
}

bool MenuItem::init() {
    return init(Selector<Ref*>());
}

bool MenuItem::init(const Selector<Ref*>& selector) {
    setAnchorPoint(Point(0.5f, 0.5f));
    setTarget(selector);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // Keeps the item alive until the selector returns, even if the handler removes it from its
    // menu.
    RefPtr<Ref> self(this);
    m_selector(this);
}

Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    // Position (100, 50), size 40 x 20 and anchor (0.5, 0.5) give the origin (80, 40).
    Point origin = getPosition() - Point(size.width * getAnchorPoint().x, size.height * getAnchorPoint().y);
    return Rect(origin.x, origin.y, size.width, size.height);
}

}  // namespace engine
