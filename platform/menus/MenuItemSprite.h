#pragma once

#include "platform/menus/MenuItem.h"

namespace engine {

// An item shown by pictures: the normal one, the selected one while
// pressed, the disabled one while disabled (each falls back to the normal
// picture). The pictures are children; colour and opacity cascade to them.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Selector<Ref*>& selector = Selector<Ref*>());
    static MenuItemSprite* create(Node* normal, Node* selected, const Selector<Ref*>& selector);
    bool init(Node* normal, Node* selected, Node* disabled, const Selector<Ref*>& selector);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace engine
