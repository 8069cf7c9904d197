/*
 * Holds the state of the level-up page: a target card, six food cards, and the nodes that show
 * slots, stars, level, experience and cost. Target and foods live in separate fields but share one
 * slot numbering, and the selected slot says which place is being filled. The card list passes
 * taps in through CardBeTouched and reads the selected slot back to decide which cards to grey.
 * Layout nodes and button callbacks arrive by name through the three layout interfaces, so the
 * node fields are null until the layout has filled them.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "Client/BattleScene/CreatureCard.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

// Forward declarations are enough here because the header uses these types only through shared or
// weak pointers and references.
class CardData;
class CardMenuScene;
class WebAnswer;

// The level-up page of the card menu: one target and up to six food cards,
// chosen by tapping list cards and confirming in the detail popup; the
// preview shows the level, experience and level cap the target reaches
// and the gold it costs. fildCard feeds the food to the target on the game
// server; the food leaves the collection.
class CardIntensifyPage : public engine::Layer,
                          public engine::SelectorResolver,
                          public engine::MemberAssigner,
                          public engine::NodeLoadedListener {
public:
    static constexpr int kFoodSlots = 6;
    // The target comes right after the last food index, so 0 to 6 number all seven places. It has
    // to stay equal to kFoodSlots if the number of foods changes.
    static constexpr int kTargetSlot = 6;
    static constexpr int kTouchPriority = 10;
    static constexpr int kSelectAnimation = 12021;
    static constexpr int kMaxLevel = 50;
    // A food of this creature costs no gold.
    static constexpr int kFreeFood = 100;
    static constexpr int kQuickSelectMaxStar = 2;
    static constexpr float kFoodMarkerScale = 0.6f;
    // The offsets are not constexpr, so unlike the constants around them they need a definition in
    // a source file.
    static const engine::Point kTargetMarkerOffset;
    static const engine::Point kFoodMarkerOffset;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kDoneSound = "soundeff/soundeff_0015.mp3";
    static constexpr const char* kBarPicture = "jm_jingyantiao.png";
    static constexpr const char* kPredictedBarPicture = "jm_jingyantiaoz.png";

    static CardIntensifyPage* create();
    // The layout "CardIntensify".
    static CardIntensifyPage* Load();

    // The experience a card gives as food, what a level needs, the gold
    // experience costs at a level.
    static int getfillExp(const std::shared_ptr<CardData>& card);
    static int getReqExp(int level, int star);
    static int calculateNeedGold(int star, int level, int exp);

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    // The card list passes its own widget here, not a copy, and ignores the returned flag.
    bool CardBeTouched(CreatureCard* card);
    // 0-5 a food slot, 6 the target slot.
    int GetNowSelectCard() const { return m_selectedSlot; }
    // The list greys cards by this value when it marks them: with 6 it greys none, with 0 to 5 it
    // greys cards that are in the team, cultivating or on a fate slot.
    void SetNowSelectCard(int slot);
    void CardBeTouchedOk();
    void UnLoadCard(int slot);
    void FindFirstVacancy();
    // cardSlot is the number a card has in the collection (its m_slot), while a plain slot is a
    // place from 0 to 6 on this page. Both are ints, so the compiler won't catch a mix-up.
    int FindPuttedCard(int cardSlot) const;
    void CardInfoRefresh();
    void setCardIntensifyResultVisible(bool visible);
    void onMessageOk();
    void updateIntensify();
    void onUpdateIntensifyRecord(WebAnswer& answer);

    void onCardIntensify(engine::Ref* sender);
    void onQuickSelect(engine::Ref* sender);

    CreatureCard* getTarget() const { return m_target.get(); }
    // The index is not checked and must be 0 to 5; slot 6 has to go through getTarget. An empty
    // place gives null.
    CreatureCard* getFood(int slot) const { return m_foods[slot].get(); }
    int getLevelCap() const;
    int getCost() const { return m_cost; }
    engine::Sprite* getTargetSlot() const { return m_Card_Zero.get(); }
    engine::Sprite* getFoodSlot(int slot) const { return m_foodSlots[slot].get(); }
    engine::ControlButton* getIntensifyButton() const { return m_btnIntensify.get(); }
    engine::ControlButton* getSelectButton() const { return m_btnSelect.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbbmLv.get(); }
    engine::LabelBMFont* getLevelToLabel() const { return m_lbbmLvTo.get(); }
    engine::LabelBMFont* getExpLabel() const { return m_lbbmExp.get(); }
    engine::LabelBMFont* getCostLabel() const { return m_lbbmCost2.get(); }
    engine::ProgressTimer* getBar() const { return m_bar.get(); }
    engine::ProgressTimer* getPredictedBar() const { return m_predictedBar.get(); }
    // Takes 0 to 4, unchecked, so a card of star n has its last star at index n - 1.
    engine::Sprite* getStar(int i) const { return m_stars[i].get(); }
    engine::Sprite* getSelectMarker() const { return m_selectMarker.get(); }

    bool init() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    // Protected, so outside code gets a page through the static factories instead of constructing
    // one directly.
    CardIntensifyPage() = default;

private:
    engine::Sprite* slotNode(int slot) const;
    // Returns a reference to the holder itself, not to the card, so a caller can put in or clear
    // the card of a slot through it.
    engine::RefPtr<CreatureCard>& occupant(int slot);
    void openPopup(CreatureCard* card, const char* okKey);
    void place(int slot, CreatureCard* widget);
    bool placed(int cardSlot) const;

    engine::RefPtr<engine::Sprite> m_Card_Zero;
    engine::RefPtr<engine::Sprite> m_foodSlots[kFoodSlots];
    engine::RefPtr<engine::ControlButton> m_btnSelect;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSelect;
    engine::RefPtr<engine::ControlButton> m_btnIntensify;
    engine::RefPtr<engine::LabelBMFont> m_lbbmIntensify;
    engine::RefPtr<engine::Sprite> m_starBacks[5];
    engine::RefPtr<engine::Sprite> m_stars[5];
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::Sprite> m_sprArrow;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLvTo;
    engine::RefPtr<engine::Sprite> m_sprExpBarBack;
    engine::RefPtr<engine::Sprite> m_sprExpBar;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExp;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCost;
    engine::RefPtr<engine::Sprite> m_sprCoin;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCost2;

    // Weak, so the page does not keep the scene alive; the scene holds the page, and two strong
    // references would keep both from being freed.
    engine::WeakRef<CardMenuScene> m_owner;
    engine::RefPtr<CreatureCard> m_target;
    std::array<engine::RefPtr<CreatureCard>, kFoodSlots> m_foods;
    // A new page starts on the target, so the list shows every card in full colour at first.
    int m_selectedSlot = kTargetSlot;
    // -1 lies outside the slot range 0 to 6 and so can stand for no index, here and in
    // m_replaceIndex.
    int m_putIndex = -1;
    int m_replaceIndex = -1;
    bool m_put = false;
    int m_cost = 0;
    bool m_sending = false;
    engine::RefPtr<engine::Sprite> m_selectMarker;
    engine::RefPtr<engine::ProgressTimer> m_predictedBar;
    engine::RefPtr<engine::ProgressTimer> m_bar;
};

// Ties the page class to the layer loader, so a layout that names this class gets a
// CardIntensifyPage. Each call to loader() creates a new loader.
class CardIntensifyPageLoader : public engine::NodeLoaderFor<CardIntensifyPage, engine::LayerLoader> {
public:
    static CardIntensifyPageLoader* loader() { return engine::create<CardIntensifyPageLoader>(); }
};
