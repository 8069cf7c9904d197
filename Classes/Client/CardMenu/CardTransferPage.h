#pragma once

#include <memory>
#include <string>

#include "Client/CardMenu/ICardDragScene.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"

// The transfer page of the card menu; it stands in for the page until the
// transfer is built. It offers its two card slots, source and target, to
// the card menu's drag manager and records what reaches them and the list
// cards tapped. Leaving the screen resets the drag manager.
class CardTransferPage : public engine::Layer, public engine::MemberAssigner, public ICardDragScene {
public:
    static CardTransferPage* create();
    // Registers its class and reads the layout "CardTransfer".
    static CardTransferPage* Load();

    // A tapped list card: nothing happens.
    void cardBeTouched(CreatureCard* card);

    bool putCard(int position, CreatureCard* card) override;
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override;
    void initDragManager(CardDragManager* manager) override;

    engine::Sprite* getSourceSlot() const { return m_sprCardSourceTar.get(); }
    engine::Sprite* getTargetSlot() const { return m_sprCardTargetTar.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onExit() override;

protected:
    CardTransferPage() = default;

private:
    engine::RefPtr<engine::Sprite> m_sprCardSourceTar;
    engine::RefPtr<engine::Sprite> m_sprCardTargetTar;
    CardDragManager* m_dragManager = nullptr;
};
