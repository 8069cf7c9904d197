#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class CardMenuScene;

namespace engine {
class Scene;
}

// The card draw of the card menu, a scene of its own; it stands in for the
// draw page until the altars are built. Its close button returns to the
// card menu, and leaving the screen clears the card menu's open flag, also
// for a card menu that was never shown (the hub's draw shortcut).
class CardChashaponPage : public engine::Layer, public engine::SelectorResolver {
public:
    static CardChashaponPage* create();
    ~CardChashaponPage() override;
    // The layout "CardCashapon".
    static CardChashaponPage* Load();
    // A new scene holding the page, which holds its card menu for its whole
    // life; the card menu pushes it.
    static engine::Scene* scene(CardMenuScene* owner);

    CardMenuScene* getOwner() const { return m_owner.get(); }

    // Back to the card menu's previous tab, and the scene popped.
    void onClose(engine::Ref* sender);

    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onExit() override;

protected:
    CardChashaponPage() = default;

private:
    engine::RefPtr<CardMenuScene> m_owner;
};
