#pragma once

#include <initializer_list>

#include "platform/nodes/Layer.h"

namespace engine {

class MenuItem;

// A holder of menu items that takes touches: a touch that begins on an
// enabled, visible item (while the menu and all its ancestors are visible
// and the menu is enabled) is claimed and swallowed; the item under the
// finger is selected while the finger moves; lifting it on an item
// activates that item. The menu registers at its touch priority
// (TouchDispatcher::kMenuPriority unless set) while it is in the running
// scene. Colour and opacity cascade to the items.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return create({first, rest...});
    }
    bool init() override;
    bool init(std::initializer_list<MenuItem*> items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Stacks the items top to bottom, centred on the menu's origin.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    void select(MenuItem* item);

    bool m_enabled = true;
    MenuItem* m_selectedItem = nullptr;
    bool m_tracking = false;
};

}  // namespace engine
