#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class CardExtractCheck;
class CardInfo;
class CardMenuScene;
class CreatureCard;
class WebAnswer;

// Page 6 of the card menu: up to five cards tapped in the list go into its
// slots, and the extract button shows their cost and possible rewards for
// confirmation; the server turns them into items, cards and diamonds.
class CardExtractPage : public engine::Layer,
                        public engine::SelectorResolver,
                        public engine::MemberAssigner,
                        public engine::NodeLoadedListener {
public:
    static constexpr int kSlots = 5;
    static constexpr const char* kPutSound = "soundeff/soundeff_0002.mp3";

    static CardExtractPage* create();
    ~CardExtractPage() override;
    // Registers the page's classes and reads the layout "CardExtract".
    static CardExtractPage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    // A tapped list card: put into the next slot, or taken out again.
    int CardBeTouched(CreatureCard* card);
    void UnLoadCard(int index);
    int FindPuttedCard(int cardSlot) const;
    void updateExtract();
    void onUpdateExtractRecord(WebAnswer& answer);
    // To the shop when the diamonds run short.
    void onMessageOk();

    int getCount() const { return m_count; }
    CreatureCard* getPutCard(int index) const {
        return index >= 0 && index < kSlots ? m_cards[index].get() : nullptr;
    }
    engine::Sprite* getSlotBack(int index) const {
        return index >= 0 && index < kSlots ? m_backs[index].get() : nullptr;
    }
    CardExtractCheck* getCheck() const { return m_check.get(); }
    CardInfo* getCardInfo() const { return m_cardInfo.get(); }
    engine::ControlButton* getExtractButton() const { return m_btnCardExtract1.get(); }
    bool isRequestOut() const { return m_requestOut; }

    void onCardExtract(engine::Ref* sender);

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;

protected:
    CardExtractPage() = default;

private:
    void closeCheck();

    engine::WeakRef<CardMenuScene> m_owner;
    engine::RefPtr<CardInfo> m_cardInfo;
    engine::RefPtr<CardExtractCheck> m_check;
    int m_count = 0;
    bool m_requestOut = false;
    engine::RefPtr<CreatureCard> m_cards[kSlots];
    engine::RefPtr<engine::Sprite> m_backs[kSlots];
    engine::RefPtr<engine::ControlButton> m_btnCardExtract1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnCardExtract1;
};
