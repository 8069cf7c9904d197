#pragma once

#include <array>
#include <string>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardFateView.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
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

class CardMenuScene;
class WebAnswer;

namespace engine {
class Touch;
}

// Page 1 of the card menu, with two views. The team view holds the four
// deck slots of the local role, filled from the card list by tap or drag
// within the role's leadership and saved with equipCard. The fate view
// holds six fate slots for five-star cards, dragged from the list, beside
// the list of fate lines of the team; it is loaded with getFateCard each
// time it opens and saved with setFateCard. Unsaved changes are found by
// comparing the page with the role.
class CardEquipPage : public engine::Layer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public engine::NodeLoadedListener {
public:
    enum View { kTeamView = 1, kFateView = 2 };
    static constexpr int kTeamSlots = 4;
    static constexpr int kFateSlots = 6;
    static constexpr int kTouchPriority = 10;
    static constexpr float kDragDistance = 15;
    static constexpr int kSelectAnimation = 12021;
    static constexpr int kDragZOrder = 10;
    static constexpr int kOpenTutorialStep = 63;
    static constexpr int kEquipTutorialStep = 64;
    static const engine::Point kMarkerOffset;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kDragSound = "soundeff/soundeff_0021.mp3";

    static CardEquipPage* create();
    // The layout "CardEquip".
    static CardEquipPage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;
    // The view shown: btnFate's tag.
    int getView() const { return m_view; }
    // Tests: the view alone, without switching the page to it.
    void setView(int view) { m_view = view; }

    // From the card menu: a tapped list card, a list card dropped on the
    // team slots, and a card's head dropped on the fate slots.
    void CardBeTouched(CreatureCard* card);
    void cardMovedEnded(engine::Touch* touch, CreatureCard* card);
    void cardMovedEndedEx(engine::Touch* touch, CreatureCard* card);
    bool CheckPageEqCardChanged() const;
    bool isCardFateChange() const;
    void updateEquipCard();
    void setFateCard();
    void SetNowSelectCard(int slot);
    int GetNowSelectCard() const { return m_selectedSlot; }

    void CardBeTouchedOk();
    void CardBeTouchedOkEx(CreatureCard* card);
    void onFateSwitch();

    // Card slot numbers of the fate slots 0-5, -1 for empty.
    const std::array<int, kFateSlots>& getFateSlots() const { return m_fate; }
    CreatureCard* getTeamCard(int slot) const { return m_team[slot].get(); }
    int getLeadership() const { return m_leadership; }
    engine::Sprite* getTeamSlot(int slot) const { return m_slots[slot].get(); }
    engine::Sprite* getFatePicture(int slot) const { return m_fatePic[slot].get(); }
    engine::Sprite* getFateBack(int slot) const { return m_fateBack[slot].get(); }
    engine::Sprite* getSelectMarker() const { return m_selectMarker.get(); }
    engine::ScrollView* getFateScroll() const { return m_svFate.get(); }
    CardFateView* getFateView() const { return m_fateView.get(); }
    engine::ControlButton* getSaveButton() const { return m_btnCardEquip1.get(); }
    engine::ControlButton* getFateButton() const { return m_btnFate.get(); }
    engine::ControlButton* getAwakeButton() const { return m_btnAwake.get(); }
    engine::LabelBMFont* getLeadershipLabel() const { return m_labBMLeadership.get(); }
    engine::LabelBMFont* getFateCaption() const { return m_lbmFate.get(); }
    CreatureCard* getDragCard() const { return m_dragCard.get(); }
    engine::Sprite* getDragHead() const { return m_dragHead.get(); }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onCardEquipSave(engine::Ref* sender);
    void onFate(engine::Ref* sender);
    void onAwakeSwitch(engine::Ref* sender);

    void equipCardResult(WebAnswer& answer);
    void getFateCardResult(WebAnswer& answer);
    void setFateCardResult(WebAnswer& answer);

protected:
    CardEquipPage() = default;

private:
    void RefreshEquipCard();
    void RefreshLeadership();
    void FindFirstVacancy();
    void UnLoadCard(int slot);
    void RefreshBaseMenuHooks();
    void setFatePic();
    void setSvFate();
    void getFateCard();
    // The OK of the box that asks to save before the fate view.
    void saveThenSwitch();
    void openAwakePage();
    int costOf(int slot) const;
    int teamSlotOf(int cardSlot) const;
    int fateSlotOf(int cardSlot) const;
    // The slot or fate picture under a point of the screen, -1 for none.
    int teamSlotAt(const engine::Point& location) const;
    int fatePictureAt(const engine::Point& location) const;
    bool onScreen() const;
    void showCard(CreatureCard* card, const char* okKey);
    void endTouch();

    engine::RefPtr<engine::Sprite> m_slots[kTeamSlots];
    engine::RefPtr<engine::LabelBMFont> m_labBMCardEquip1;
    engine::RefPtr<engine::LabelBMFont> m_labBMLeadership;
    engine::RefPtr<engine::ControlButton> m_btnCardEquip1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnCardEquip1;
    engine::RefPtr<engine::Sprite> m_spr[3];
    engine::RefPtr<engine::ControlButton> m_btnFate;
    engine::RefPtr<engine::LabelBMFont> m_lbmFate;
    engine::RefPtr<engine::ControlButton> m_btnAwake;
    engine::RefPtr<engine::LabelBMFont> m_lbmAwake;
    engine::RefPtr<engine::Sprite> m_sprFate;
    engine::RefPtr<engine::Sprite> m_fateBack[kFateSlots];
    engine::RefPtr<engine::Sprite> m_fatePic[kFateSlots];
    engine::RefPtr<engine::Sprite> m_fateFrame[kFateSlots];
    engine::RefPtr<engine::Sprite> m_fateLock[kFateSlots];
    engine::RefPtr<engine::ScrollView> m_svFate;
    engine::RefPtr<CardFateView> m_fateView;

    engine::WeakRef<CardMenuScene> m_owner;
    int m_view = kTeamView;
    engine::RefPtr<CreatureCard> m_team[kTeamSlots];
    std::array<int, kFateSlots> m_fate{-1, -1, -1, -1, -1, -1};
    int m_selectedSlot = 0;
    int m_leadership = 0;
    engine::RefPtr<engine::Sprite> m_selectMarker;
    int m_fromSlot = -1;
    int m_toSlot = -1;
    bool m_unequip = false;
    engine::Point m_touchBegin;
    bool m_moved = false;
    engine::RefPtr<CreatureCard> m_dragCard;
    engine::RefPtr<CreatureCard> m_dragSource;
    engine::RefPtr<CreatureCard> m_dragOther;
    engine::RefPtr<engine::Sprite> m_dragHead;
    bool m_resetFateScroll = true;
    bool m_fateAfterSave = false;
};

class CardEquipPageLoader : public engine::NodeLoaderFor<CardEquipPage, engine::LayerLoader> {
public:
    static CardEquipPageLoader* loader() { return engine::create<CardEquipPageLoader>(); }
};
