#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class CardMenuScene;

namespace engine {
class Scene;
}

// The card construction of the card menu, a scene of its own; it stands in
// for the construct page until the fragment list is built. Its close
// button returns to the card menu.
class CardConstructPage : public engine::Layer, public engine::SelectorResolver {
public:
    static CardConstructPage* create();
    ~CardConstructPage() override;
    // The layout "CardConstruct".
    static CardConstructPage* Load();
    // A new scene holding the page, which holds its card menu for its whole
    // life; the card menu pushes it.
    static engine::Scene* scene(CardMenuScene* owner);

    CardMenuScene* getOwner() const { return m_owner.get(); }

    // Back to the card menu's previous tab, and the scene popped.
    void onClose(engine::Ref* sender);

    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;

protected:
    CardConstructPage() = default;

private:
    engine::RefPtr<CardMenuScene> m_owner;
};
