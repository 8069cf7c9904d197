/*
 * Declares a screen that is built from a layout and then given its team through setSpire. While
 * the layout is read, the nodes arrive by name in assignMember and the buttons' handlers are
 * looked up in resolveControlSelector. The touch callbacks share the drag members at the end of
 * the class, and the strip of cards is a member of its own that the loading and strip getters
 * forward to. Nodes are held in RefPtr members, while cards are kept as bare pointers.
 */
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/SpireScene/CardStrip.h"
#include "Client/SpireScene/SpireItem.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// Appears below only as a reference parameter, so a declaration is enough and includers are spared
// its header.
class WebAnswer;

namespace engine {
class Scene;
}

// The spire tower: the player sets up the spire team by dragging cards
// from the strip of owned cards into eight slots, between them and out of
// them, refills exhausted cards for diamonds and saves the team.
class SpireScene : public engine::Layer,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public engine::NodeLoadedListener {
public:
    // Sizes m_slots and so also bounds the slot numbers getSlot accepts.
    static constexpr int kSlots = 8;
    static constexpr int kTouchPriority = 11;
    static constexpr int kRefillPrice = 20;

    static SpireScene* create();
    // Registers the tower's loaders and reads the layout "Spire".
    static SpireScene* load();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();
    ~SpireScene() override;
    bool init() override;

    // The spire team the entry screen hands over; card slots above the
    // card capacity name the friend card.
    void setSpire(CreatureCard* friendCard, const std::map<int, int>& slotMap, const std::string& rivalUid,
                  const std::string& owner, int spireRank, int forceLimit);

    void setForce();
    void setCardSelected();
    // Starts the strip's loading, one card a frame.
    void updateCardsScrollView();
    void cardBeTouched(CreatureCard* card);
    void cardBeTouchedOK();
    void addStamina();
    void saveSpire();
    void onGotoShop();

    CreatureCard* getFriendCard() const { return m_friendCard; }
    // Spire slots count from 1: slot 1 reads m_slots[0] and slot 8 reads m_slots[7]. The number
    // isn't checked, so callers must stay within 1 to kSlots.
    SpireItem* getSlot(int spireSlot) const { return m_slots[spireSlot - 1].get(); }
    SpireItem* getFriendSlot() const { return m_friendSlot.get(); }
    const std::vector<MenuCard>& getStrip() const { return m_strip.entries(); }
    // The node getters hand out the bare pointer of a RefPtr member. It is null until the member
    // is bound, and the caller gets no share in the node's lifetime.
    engine::ScrollView* getStripView() const { return m_scrollViewSpire.get(); }
    CardInfo* getCardInfo() const { return m_cardInfo.get(); }
    bool isLoading() const { return m_strip.isLoading(); }
    engine::ControlButton* getAddStaminaButton() const { return m_btnAddStamina.get(); }
    engine::ControlButton* getReadyButton() const { return m_btnReady.get(); }
    engine::LabelBMFont* getForceLabel() const { return m_lbbmForce.get(); }
    engine::LabelBMFont* getStepLabel() const { return m_lbbmStep.get(); }
    engine::LabelBMFont* getCardsNumLabel() const { return m_lbbmCardsNum.get(); }
    engine::LabelTTF* getFriendLabel() const { return m_labFriend.get(); }
    engine::LabelBMFont* getFriendCaption() const { return m_lbbm4.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    // The selector type asks for handlers taking a Ref*, which is the shape of onAddStamina and
    // onReady.
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    // Not public, so other code obtains the screen through create(), load() or scene().
    SpireScene();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void keyBackClicked() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    void onAddStamina(engine::Ref* sender);
    void onReady(engine::Ref* sender);
    void addStaminaResult(WebAnswer& answer);
    void saveSpireResult(WebAnswer& answer);
    int cardCapacity() const;
    // Takes a card slot, not the 1 to 8 spire slot that getSlot takes.
    bool inTeam(int cardSlot) const;
    bool isFriendRecord(const CreatureCard* card) const;
    void dropCard(const engine::Point& point);

    // Holding this bare pointer doesn't keep the card alive, so the card must outlast its use
    // here.
    CreatureCard* m_friendCard = nullptr;
    CardStrip m_strip;
    engine::RefPtr<engine::LabelTTF> m_labFriend;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCards;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCardsNum;
    engine::RefPtr<engine::LabelBMFont> m_lbbmForce;
    engine::RefPtr<engine::LabelBMFont> m_lbbm1;
    engine::RefPtr<engine::LabelBMFont> m_lbbm2;
    engine::RefPtr<engine::LabelBMFont> m_lbbm3;
    engine::RefPtr<engine::LabelBMFont> m_lbbm4;
    engine::RefPtr<engine::LabelBMFont> m_lbbmStep;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAddStamina;
    engine::RefPtr<engine::LabelBMFont> m_lbbmReady;
    engine::RefPtr<engine::ScrollView> m_scrollViewSpire;
    engine::RefPtr<engine::ControlButton> m_btnAddStamina;
    engine::RefPtr<engine::ControlButton> m_btnReady;
    engine::RefPtr<engine::Sprite> m_dragSprite;
    engine::Point m_beginPoint;
    // Indexed by spire slot minus one, see getSlot.
    std::array<engine::RefPtr<SpireItem>, kSlots> m_slots;
    // Kept apart from m_slots, so a loop over the eight slots doesn't go through this member.
    engine::RefPtr<SpireItem> m_friendSlot;
    // Null at the start; like m_friendCard it doesn't keep its card alive.
    CreatureCard* m_draggedCard = nullptr;
    engine::RefPtr<CardInfo> m_cardInfo;
    bool m_dragging = false;
    bool m_unequip = false;
    bool m_beganOnStrip = false;
    // Uses the strip's own type, and starts undecided as the flags above start false.
    CardStrip::TouchMode m_touchMode = CardStrip::kModeUndecided;
    int m_forceLimit = 0;
    int m_spireRank = 0;
    // Held by value, so these strings don't depend on the caller's after they are set.
    std::string m_rivalUid;
    std::string m_owner;
};

// Registered under "Spire" by load().
class SpireSceneLoader : public engine::NodeLoaderFor<SpireScene, engine::LayerLoader> {
public:
    static SpireSceneLoader* loader() { return engine::create<SpireSceneLoader>(); }
};
