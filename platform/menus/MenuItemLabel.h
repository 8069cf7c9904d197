#pragma once

#include "platform/menus/MenuItem.h"

namespace engine {

// An item shown by a label (its child); pressing it zooms it to 1.2 times
// its scale. Colour and opacity cascade to the label.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Selector<Ref*>& selector = Selector<Ref*>());
    bool init(Node* label, const Selector<Ref*>& selector);

    void setLabel(Node* label);
    Node* getLabel() const { return m_label; }

    void selected() override;
    void unselected() override;

protected:
    MenuItemLabel() = default;

private:
    Node* m_label = nullptr;
    // Both axes, so a mirrored item stays mirrored.
    Point m_originalScale{1, 1};
};

}  // namespace engine
