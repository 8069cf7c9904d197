/*
 * Lays out menu items and turns one touch at a time into selection and activation. onTouchBegan
 * starts tracking, moves reselect through itemForTouch, and the end or a cancel stops tracking and
 * clears the selection. select is the one place that changes the selected item, which keeps the
 * selected and unselected calls paired.
 */
#include "platform/menus/Menu.h"

#include "platform/director/Director.h"
#include "platform/menus/MenuItem.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {

Menu* Menu::create() {
    return create({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return engine::create<Menu>(items);
}

bool Menu::init() {
    return init({});
}

bool Menu::init(std::initializer_list<MenuItem*> items) {
    Layer::init();
    Size size = Director::getInstance()->getWinSize();
    // The origin sits at the middle of the window, so item positions count from there.
    setPosition(Point(size.width / 2, size.height / 2));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_touchPriority = TouchDispatcher::kMenuPriority;
    m_touchEnabled = true;
    for (MenuItem* item : items) addChild(item);
    return true;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra gap the loop adds. Heights 40 and 20 with
    // padding 5 give 65: the top is 32.5, and the items go to 12.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float itemHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(Point(0, y - itemHeight / 2));
        y -= itemHeight + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Same sum as the vertical one, but running upwards from the left edge: widths 40 and 20 with
    // padding 5 give -12.5 and 22.5.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float itemWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(Point(x + itemWidth / 2, 0));
        x += itemWidth + padding;
    }
}

void Menu::registerWithTouchDispatcher() {
    TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, true);
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Runs backwards, so the later child wins where items overlap. The touch is converted to the
    // parent's space because rect() is tested there.
    for (auto it = getChildren().rbegin(); it != getChildren().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Point local = item->getParent()->convertToNodeSpace(touch->getLocation());
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moving within one item must not repeat its selected() call.
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second touch is refused while one is tracked.
    if (m_tracking || !m_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (m_tracking) select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!m_tracking) return;
    m_tracking = false;
    select(itemForTouch(touch));
    // The reference keeps the item alive while its action runs, even if that removes it from the
    // menu. The selection is cleared first, and no member is used after activate().
    RefPtr<MenuItem> item(m_selectedItem);
    select(nullptr);
    if (item) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    m_tracking = false;
    select(nullptr);
}

void Menu::onExit() {
    // Leaving in mid-touch would otherwise keep m_tracking true and make the menu refuse touches
    // when it is shown again.
    onTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace engine
