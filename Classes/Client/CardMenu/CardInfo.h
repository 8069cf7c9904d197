#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/nodes/Layer.h"

class CreatureCard;

// The card-detail popup; it stands in for the popup until the card screens
// are built.
class CardInfo : public engine::Layer {
public:
    static CardInfo* create();
    static CardInfo* Load();
    bool init() override;

    // 2: opened from a battle card.
    void SetShowType(int type);
    int getShowType() const { return m_showType; }
    // Shows the popup for the unit of a card; nothing for no card. The OK
    // button shows the message of the key and runs the call-back.
    static void _onShow(engine::Node* parent, CardInfo* popup, CreatureCard* card,
                        const engine::Selector<>& onOk, const std::string& key);
    void setEffDesc(const std::string& text);
    CreatureCard* getCard() const { return m_card.get(); }
    // The OK button, which a popup of the player's own hero keeps disabled.
    engine::ControlButton* getBtnOk() const { return m_btnOk.get(); }

protected:
    CardInfo() = default;

private:
    engine::RefPtr<engine::ControlButton> m_btnOk;

    int m_showType = 0;
    engine::WeakRef<CreatureCard> m_card;
};
