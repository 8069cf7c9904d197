#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardData;
class CardMenuScene;
class CreatureCard;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Scene;
}

// The card draw, a scene of its own over the card menu that opened it: a
// copper, a silver and a golden altar, each drawing one card or ten for a
// ticket, a free draw, gold or diamonds. The cards that come back join the
// collection and are revealed; a ten-card draw may bring a bonus card,
// revealed after the ten.
class CardChashaponPage : public engine::Layer,
                          public engine::SelectorResolver,
                          public engine::MemberAssigner,
                          public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 10;
    static constexpr int kGoldenTicket = 1;
    static constexpr int kSilverTicket = 2;
    static constexpr int kCopperTicket = 3;
    static constexpr int kOneCard = 1;
    static constexpr int kTenCards = 2;
    static constexpr int kNoTicket = -1;
    static constexpr int kCardZOrder = 10;
    static constexpr int kBaseCards = 50;
    static constexpr int kVipPriceLevel = 4;
    static constexpr int kVipGoldenPrice = 280;
    static constexpr float kRevealDelay = 1.7f;
    static constexpr float kParticleSeconds = 0.2f;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kModeSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kRevealSound = "soundeff/soundeff_0009.mp3";
    static constexpr const char* kParticle = "ui/commonui/sl_guangban.png";

    static CardChashaponPage* create();
    ~CardChashaponPage() override;
    // The layout "CardCashapon".
    static CardChashaponPage* Load();
    // A new scene holding the page, which holds its card menu for its whole
    // life; the card menu pushes it.
    static engine::Scene* scene(CardMenuScene* owner);

    void OnCashapon(int ticketId);
    void updateCashapon(int ticketId);
    void onUpdateCashaponRecord(WebAnswer& answer);
    void onMessageOk();
    void onMessageOk2();
    void tutorialAutoEquip(const TiXmlElement* card);
    void tutorialAutoEquipResult(WebAnswer& answer);
    // A tap while cards are revealed: the bonus card next, else the page
    // cleared.
    void touchRemoveNewCard();

    CardMenuScene* getOwner() const { return m_owner.get(); }
    int getMode() const { return m_mode; }
    int getPendingTicket() const { return m_pendingTicket; }
    bool isRequestOut() const { return m_requestOut; }
    bool isSpellRunning() const { return !m_spells.empty(); }
    CreatureCard* getSingleCard() const { return m_newCard.get(); }
    const std::vector<engine::RefPtr<CreatureCard>>& getTenCards() const { return m_newCards; }
    const std::shared_ptr<CardData>& getBonusCard() const { return m_bonus; }
    engine::Node* getMember(const std::string& name) const;
    engine::LabelBMFont* getCaption(const std::string& name) const;
    engine::ControlButton* getAltarButton(int ticketId) const;
    engine::MenuItem* getModeButton(int mode) const {
        return mode == kOneCard ? m_turn1.get() : m_turn10.get();
    }

    // Back to the card menu's previous tab, and the scene popped.
    void onClose(engine::Ref* sender);
    void onCashaponGolden(engine::Ref* sender);
    void onCashaponSliver(engine::Ref* sender);
    void onCashaponCopper(engine::Ref* sender);
    void onTurn(engine::Ref* sender);

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    CardChashaponPage() = default;

private:
    bool revealed() const { return m_newCard || !m_newCards.empty(); }
    void altarPressed(int ticketId);
    void refreshCounts();
    void TurnType();
    void showNewCard(const std::shared_ptr<CardData>& card);
    void showNew10Card(const std::vector<std::shared_ptr<CardData>>& cards);
    CreatureCard* addCardWidget(const std::shared_ptr<CardData>& card, const engine::Point& at);
    void startBackdrop();
    void showAminitation();
    void finishAni();
    void removeNewCards();
    void addParticle();
    void showBox(const std::string& key);
    void confirm(const std::string& cost, const std::string& mode, int ticketId);
    void showDiamondsShort();
    void sendNow(int ticketId);

    engine::RefPtr<CardMenuScene> m_owner;
    int m_mode = kOneCard;
    int m_pendingTicket = kNoTicket;
    bool m_requestOut = false;
    engine::RefPtr<CreatureCard> m_newCard;
    std::vector<engine::RefPtr<CreatureCard>> m_newCards;
    // The bonus card of the last ten-card draw, in the collection already,
    // waiting to be revealed after the ten.
    std::shared_ptr<CardData> m_bonus;
    std::deque<engine::RefPtr<engine::Node>> m_spells;
    float m_particleTimer = 0;

    engine::RefPtr<engine::MenuItem> m_turn1;
    engine::RefPtr<engine::MenuItem> m_turn10;
    std::map<std::string, engine::RefPtr<engine::LabelBMFont>> m_captions;
    std::map<std::string, engine::RefPtr<engine::LabelTTF>> m_texts;
    std::map<std::string, engine::RefPtr<engine::Sprite>> m_sprites;
    std::map<std::string, engine::RefPtr<engine::ControlButton>> m_buttons;
};
