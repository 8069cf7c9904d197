/*
 * Prices and confirms the purchase of bag places. The bag passes a target and the current place
 * count to showItemBuySlotCheck, which stores the target and fills in the labels. Confirm hands
 * that stored target to the parent ItemScene, while cancel closes the popup and clears the marks
 * on the bag's tiles. Both buttons find the bag through getParent(), so the popup has to be a
 * direct child of an ItemScene.
 */
#include "Client/ItemScene/ItemBuySlotCheck.h"

#include "Client/ItemScene/ItemScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/ItemScene/ItemBuySlotCheck";
// The same number as ItemScene::kInitialSlots; the price steps are counted from here.
constexpr int kFreeSlots = 20;
constexpr int kBasePrice = 10;
constexpr int kStepPrice = 2;
constexpr int kStepSlots = 5;

// Rounds towards minus infinity, also below the first 20 places.
int floorDiv(int value, int divisor) {
    // C++ division truncates towards zero, so a negative remainder needs one step down: -1 / 5
    // gives 0 with remainder -1 and becomes -1, while -5 / 5 leaves no remainder and stays -1.
    // This holds for positive divisors only.
    int quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

}  // namespace

ItemBuySlotCheck* ItemBuySlotCheck::create() {
    return engine::create<ItemBuySlotCheck>();
}

bool ItemBuySlotCheck::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// Adds up place by place, with `place` being the count already owned when that place is bought.
// From 20 to 26, places 20 to 24 cost 10 each and place 25 costs 12, 62 in all.
long long ItemBuySlotCheck::slotPrice(int unlocked, int target) {
    long long price = 0;
    for (long long place = unlocked; place < target; ++place)
        price += kBasePrice + kStepPrice * floorDiv(static_cast<int>(place) - kFreeSlots, kStepSlots);
    return price;
}

// The numbers follow the target also while the popup is open, so that a
// confirm buys what it shows.
void ItemBuySlotCheck::showItemBuySlotCheck(int target, int unlocked) {
    m_target = target;
    // A tap on another locked place while the popup is open only moves the target, without a
    // second opening sound.
    if (!isVisible()) {
        playSound(kOpenSound);
        setVisible(true);
        setPosition(kShownX, kShownY);
    }
    // There is nothing to count or price in such a range, so the labels keep their text.
    if (unlocked >= target) return;
    if (m_itemBuySlotCheckNum) m_itemBuySlotCheckNum->setString(std::to_string(target - unlocked));
    if (m_itemBuySlotCheckDiamond)
        m_itemBuySlotCheckDiamond->setString(std::to_string(slotPrice(unlocked, target)));
}

// Does nothing when already closed, so a repeated call plays no sound. Confirm is switched back on
// here because onBuySlotCheck turned it off; otherwise the next opening would show a dead button.
void ItemBuySlotCheck::closeItemBuySlotCheck() {
    if (!isVisible()) return;
    playSound(kButtonSound);
    hide();
    m_target = 0;
    setConfirmEnabled(true);
}

// Leaves the target and the confirm button alone and plays no sound, which lets onNodeLoaded use
// it during loading.
void ItemBuySlotCheck::hide() {
    setVisible(false);
    setPosition(kHiddenX, kHiddenY);
}

void ItemBuySlotCheck::setConfirmEnabled(bool enabled) {
    if (m_btnItemBuySlotCheck1) m_btnItemBuySlotCheck1->setEnabled(enabled);
}

void ItemBuySlotCheck::onBuySlotCheck(engine::Ref*) {
    playSound(kButtonSound);
    auto* bag = dynamic_cast<ItemScene*>(getParent());
    if (!bag) return;
    // Switched off before the request goes out, so a second tap cannot start the same purchase
    // again.
    setConfirmEnabled(false);
    bag->buySlot(m_target);
}

void ItemBuySlotCheck::onBuySlotCancel(engine::Ref*) {
    // Closing already plays the button sound, so none is played here.
    closeItemBuySlotCheck();
    if (auto* bag = dynamic_cast<ItemScene*>(getParent())) bag->setItemSingleLockDisplay(false);
}

bool ItemBuySlotCheck::onTouchBegan(engine::Touch* touch) {
    if (!isVisibleInTree()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space and not to the popup's own.
    return getBoundingBox().containsPoint(getParent() ? getParent()->convertTouchToNodeSpace(touch)
                                                      : touch->getLocation());
}

bool ItemBuySlotCheck::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "itemBuySlotCheckNum", m_itemBuySlotCheckNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "itemBuySlotCheckDiamond", m_itemBuySlotCheckDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemBuySlotCheck1", m_labBMItemBuySlotCheck1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemBuySlotCheck2", m_labBMItemBuySlotCheck2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnItemBuySlotCheck1", m_btnItemBuySlotCheck1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnItemBuySlotCheck1", m_labBMBtnItemBuySlotCheck1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnItemBuySlotCheck2", m_btnItemBuySlotCheck2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnItemBuySlotCheck2", m_labBMBtnItemBuySlotCheck2);
    return false;
}

engine::Selector<engine::Ref*> ItemBuySlotCheck::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    if (selectorName == "onBuySlotCheck") return engine::selector(this, &ItemBuySlotCheck::onBuySlotCheck);
    if (selectorName == "onBuySlotCancel") return engine::selector(this, &ItemBuySlotCheck::onBuySlotCancel);
    // An unknown name yields an empty selector.
    return {};
}

void ItemBuySlotCheck::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    struct Caption {
        engine::LabelBMFont* label;
        const char* key;
    };
    const Caption captions[] = {
        {m_labBMItemBuySlotCheck1.get(), "ItemBuySlotCheck1"},
        {m_labBMItemBuySlotCheck2.get(), "ItemBuySlotCheck2"},
        {m_labBMBtnItemBuySlotCheck1.get(), "ItemBuySlotCheck3"},
        {m_labBMBtnItemBuySlotCheck2.get(), "ItemBuySlotCheck4"},
    };
    // A label the layout did not bind is null and is skipped.
    for (const Caption& caption : captions) {
        if (caption.label) caption.label->setString(GameRes::resGetUIMessage(caption.key, true));
    }
    if (isVisible()) hide();
}
