#pragma once

#include <memory>
#include <string>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/ICardDragScene.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardMenuScene;
class EV_UpdateDiamend;
class WebAnswer;

// Page 4 of the card menu: two cards of one creature dragged into a source
// and a target slot; the target's level, half stars and awakening after
// the transfer (the higher of the two cards' values) and the diamond cost
// by the target's star. While a card is placed the list shows only cards
// of its creature. The transfer goes to the game server with transferCard.
class CardTransferPage : public engine::Layer,
                         public engine::SelectorResolver,
                         public engine::MemberAssigner,
                         public engine::NodeLoadedListener,
                         public ICardDragScene {
public:
    enum Slot { kSourceSlot = 0, kTargetSlot = 1 };
    static constexpr const char* kFilterName = "Transfer";
    static constexpr int kTransferAnimation = 12023;
    static constexpr const char* kDoneSound = "soundeff/soundeff_0015.mp3";

    static CardTransferPage* create();
    // Registers its class and reads the layout "CardTransfer".
    static CardTransferPage* Load();
    // Diamonds a transfer onto a card of that star costs.
    static int costOf(int star);

    // A tapped list card: nothing happens.
    void cardBeTouched(CreatureCard* card);

    bool putCard(int position, CreatureCard* card) override;
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override;
    void initDragManager(CardDragManager* manager) override;

    void refreshPage();
    void onTransfer(engine::Ref* sender);
    void transferCardResult(WebAnswer& answer);
    void onUpdateDiamend(EV_UpdateDiamend* event);

    CreatureCard* getSourceCard() const { return m_source.get(); }
    CreatureCard* getTargetCard() const { return m_target.get(); }
    engine::Sprite* getSourceSlot() const { return m_sprCardSourceTar.get(); }
    engine::Sprite* getTargetSlot() const { return m_sprCardTargetTar.get(); }
    engine::ControlButton* getTransferButton() const { return m_btnTransfer.get(); }
    engine::LabelBMFont* getCostLabel() const { return m_labCost.get(); }
    // Level, half stars, awakening (0-2) of a position (1 source, 2 target),
    // now and after.
    engine::LabelTTF* getFrom(int position, int value) const { return m_from[position - 1][value].get(); }
    engine::LabelTTF* getTo(int position, int value) const { return m_to[position - 1][value].get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    ~CardTransferPage() override;

protected:
    CardTransferPage() = default;

private:
    CardMenuScene* owner() const;
    void showValues(int position, bool on);
    void listen(bool install);
    // The answer's record of one side into the collection and its widget.
    void applyRecord(const TiXmlElement* root, const char* name, CreatureCard* widget);
    void removeSprite(engine::Node* sprite);

    engine::RefPtr<engine::Sprite> m_sprCardSourceTar;
    engine::RefPtr<engine::Sprite> m_sprCardTargetTar;
    // Captions: level, half stars, awakening of positions 1 and 2.
    engine::RefPtr<engine::LabelTTF> m_captions[2][3];
    engine::RefPtr<engine::LabelTTF> m_from[2][3];
    engine::RefPtr<engine::LabelTTF> m_to[2][3];
    engine::RefPtr<engine::LabelBMFont> m_labMsg;
    engine::RefPtr<engine::LabelBMFont> m_labCostTitle;
    engine::RefPtr<engine::LabelBMFont> m_labCost;
    engine::RefPtr<engine::ControlButton> m_btnTransfer;
    engine::RefPtr<engine::LabelBMFont> m_TransferText;

    engine::RefPtr<CreatureCard> m_source;
    engine::RefPtr<CreatureCard> m_target;
    CardDragManager* m_dragManager = nullptr;
    bool m_listening = false;
    bool m_sending = false;
};

class CardTransferPageLoader : public engine::NodeLoaderFor<CardTransferPage, engine::LayerLoader> {
public:
    static CardTransferPageLoader* loader() { return engine::create<CardTransferPageLoader>(); }
};
