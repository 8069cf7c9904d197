#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

// The bag's place purchase popup, from the layout "ItemBuySlotCheck"
// inside the bag's: how many places up to the tapped one would be bought
// and their price in diamonds, with confirm and cancel. It keeps the
// target place count (0 while closed). While shown it takes the touches
// inside its rectangle before the tiles under it; a locked place outside
// it can still be tapped, which moves the target.
class ItemBuySlotCheck : public engine::Touchable<engine::Sprite>,
                         public engine::MemberAssigner,
                         public engine::SelectorResolver,
                         public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 10;
    static constexpr float kShownX = 480;
    static constexpr float kShownY = 320;
    static constexpr float kHiddenX = 999;
    static constexpr float kHiddenY = 999;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static ItemBuySlotCheck* create();

    // Diamonds for buying the places from `unlocked` up to `target`: each
    // place costs 10 plus 2 for every full five places already bought
    // beyond the first 20. 0 when target is not above unlocked.
    static long long slotPrice(int unlocked, int target);

    // Keeps the target and shows the places and their price; opens the
    // popup (with its sound) when it is closed.
    void showItemBuySlotCheck(int target, int unlocked);
    void closeItemBuySlotCheck();
    // Confirm is off while a purchase waits for its answer.
    void setConfirmEnabled(bool enabled);
    int getTarget() const { return m_target; }

    engine::LabelBMFont* getCountLabel() const { return m_itemBuySlotCheckNum.get(); }
    engine::LabelBMFont* getPriceLabel() const { return m_itemBuySlotCheckDiamond.get(); }
    engine::ControlButton* getConfirmButton() const { return m_btnItemBuySlotCheck1.get(); }
    engine::ControlButton* getCancelButton() const { return m_btnItemBuySlotCheck2.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onBuySlotCheck(engine::Ref* sender);
    void onBuySlotCancel(engine::Ref* sender);

protected:
    ItemBuySlotCheck() = default;

private:
    void hide();

    engine::RefPtr<engine::LabelBMFont> m_itemBuySlotCheckNum;
    engine::RefPtr<engine::LabelBMFont> m_itemBuySlotCheckDiamond;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemBuySlotCheck1;
    engine::RefPtr<engine::LabelBMFont> m_labBMItemBuySlotCheck2;
    engine::RefPtr<engine::ControlButton> m_btnItemBuySlotCheck1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnItemBuySlotCheck1;
    engine::RefPtr<engine::ControlButton> m_btnItemBuySlotCheck2;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnItemBuySlotCheck2;

    int m_target = 0;
};

// Registered under "ItemBuySlotCheck" by the bag's Load().
class ItemBuySlotCheckLoader : public engine::NodeLoaderFor<ItemBuySlotCheck, engine::SpriteLoader> {
public:
    static ItemBuySlotCheckLoader* loader() { return engine::create<ItemBuySlotCheckLoader>(); }
};
