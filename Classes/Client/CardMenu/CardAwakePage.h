/*
 * Declares the awakening page and the loader the layout reader creates it with. Load builds the
 * page and fills the bound members, initDragManager connects it to the card dragging, and onEnter
 * selects a first card. From then on a selection leads to updateCardSub, and a button press leads
 * through onCardAwake and onAwakeConfirm to onCardAwakeResult. Members bound from the layout may
 * be null, and the code tests them before use.
 */
#pragma once

#include <list>
#include <memory>
#include <string>

#include "Client/CardMenu/ICardDragScene.h"
#include "Client/CommonUI/SmallHead.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class EV_UpdateDiamend;
class WebAnswer;

// The awaken page of the card menu: the main card (the first team card at
// first, or a card dropped on its head), one of its three awake levels,
// the materials that level consumes with the player's cards picked for
// them, and onAwake to send the awakening. Cards put on its heads cannot
// be dragged off again.
class CardAwakePage : public engine::Layer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public engine::NodeLoadedListener,
                      public ICardDragScene {
public:
    // One main card and three materials; head 0 is the main one.
    static constexpr int kHeads = 4;
    static constexpr int kLevels = 3;
    static constexpr int kAwakeAnimation = 12023;
    static constexpr const char* kDoneSound = "soundeff/soundeff_0015.mp3";

    static CardAwakePage* create();
    // Registers its class and the head's and reads the layout "CardAwake".
    static CardAwakePage* Load();

    // Returns whether the card is accepted. Position 0 also changes the main card, while positions
    // 1 to 3 only check creature, star and double use.
    bool putCard(int position, CreatureCard* card) override;
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override;
    void initDragManager(CardDragManager* manager) override;

    void onSelectCard(int firstTeamSlot);
    // Takes a card's slot number, not a deck position; -1 leaves the page unchanged.
    void onSelectCardBySlot(int cardSlot);
    // awakeLevel counts from 1 to 3, and the creature id together with it finds the awake record.
    void updateCardSub(int creatureId, int awakeLevel);
    void onSelectAwake(engine::Ref* sender);
    void onCardAwake(engine::Ref* sender);
    void onAwakeConfirm();
    void onCardAwakeResult(WebAnswer& answer);
    void onUpdateDiamend(EV_UpdateDiamend* event);

    // The position must be 0 to 3; it is not checked.
    SmallHead* getHead(int position) const { return m_heads[position].get(); }
    engine::ControlButton* getAwakeButton() const { return m_btnAwake.get(); }
    engine::LabelTTF* getRequirement() const { return m_labReq.get(); }
    engine::LabelBMFont* getMainState() const { return m_labMainCard.get(); }
    engine::LabelTTF* getMaterialsText() const { return m_labMeDetail.get(); }
    engine::LabelTTF* getName() const { return m_txtName.get(); }
    // Levels count from 1, so level 1 is m_levels[0]; the argument must be 1 to 3.
    engine::MenuItem* getLevelItem(int level) const { return m_levels[level - 1].get(); }
    int getMainCreature() const { return m_mainCreature; }

    void onEnter() override;
    void onExit() override;
    ~CardAwakePage() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    CardAwakePage() = default;

private:
    void listen(bool install);
    void setRequirement(const std::string& key, const engine::Color3B& colour);

    // spMainCard, subCard1, subCard2, subCard3.
    engine::RefPtr<SmallHead> m_heads[kHeads];
    engine::RefPtr<engine::LabelBMFont> m_labMainCard;
    engine::RefPtr<engine::LabelTTF> m_labReq;
    engine::RefPtr<engine::MenuItem> m_levels[kLevels];
    engine::RefPtr<engine::LabelBMFont> m_levelCaptions[kLevels];
    engine::RefPtr<engine::LabelBMFont> m_labAwake;
    engine::RefPtr<engine::LabelTTF> m_labMeDetail;
    engine::RefPtr<engine::LabelTTF> m_txtName;
    engine::RefPtr<engine::LabelTTF> m_txtDesc;
    engine::RefPtr<engine::ControlButton> m_btnAwake;
    engine::RefPtr<engine::LabelBMFont> m_txtAwakebtn;

    // Not owned: set by initDragManager and null again after onExit.
    CardDragManager* m_dragManager = nullptr;
    // Creature id of the main card, kept so that a press on a level can look up its record; 0
    // until a card is selected.
    int m_mainCreature = 0;
    // Whether the event handler is installed, so that listen keeps installs and removals in pairs.
    bool m_listening = false;
    // True from sending an awakening until its answer arrives.
    bool m_sending = false;
};

class CardAwakePageLoader : public engine::NodeLoaderFor<CardAwakePage, engine::LayerLoader> {
public:
    static CardAwakePageLoader* loader() { return engine::create<CardAwakePageLoader>(); }
};
