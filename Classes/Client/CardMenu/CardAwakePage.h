#pragma once

#include <memory>
#include <string>

#include "Client/CardMenu/ICardDragScene.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Layer.h"

class SmallHead;

// The awaken page of the card menu; it stands in for the page until the
// awakening is built. It offers its four heads (the main card, then three
// materials) to the card menu's drag manager with the slots' touches off,
// so cards put here cannot be dragged off again, takes every drop and
// records what reaches its heads. Leaving the screen resets the drag
// manager.
class CardAwakePage : public engine::Layer, public engine::MemberAssigner, public ICardDragScene {
public:
    static constexpr int kHeads = 4;

    static CardAwakePage* create();
    // Registers its class and the head's and reads the layout "CardAwake".
    static CardAwakePage* Load();

    bool putCard(int position, CreatureCard* card) override;
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override;
    void initDragManager(CardDragManager* manager) override;

    SmallHead* getHead(int position) const { return m_heads[position].get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onExit() override;

protected:
    CardAwakePage() = default;

private:
    // spMainCard, subCard1, subCard2, subCard3.
    engine::RefPtr<SmallHead> m_heads[kHeads];
    CardDragManager* m_dragManager = nullptr;
};
