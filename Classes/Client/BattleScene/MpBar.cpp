/*
 * Shows five mana counts, one per colour, using nodes taken from a layout. init gives each slot
 * its colour and glow, assignMember then fills in the layout nodes, and onNodeLoaded turns them
 * into counters and glowing icons. After that updateMana writes the numbers, and lookups go by
 * colour value.
 */
#include "Client/BattleScene/MpBar.h"

#include "Battle/Role.h"
#include "Client/GameAnimationManager.h"
#include "platform/layout/MemberBinding.h"

using namespace engine;

namespace {
constexpr const char* kSource = "jni/Classes/Client/BattleScene/MpBar";
constexpr const char* kNumberFont = "font/number.png";
constexpr int kNumberWidth = 22;
constexpr int kNumberHeight = 35;

struct SlotName {
    const char* icon;
    const char* placeholder;
    int colour;
    int glow;
};
// The position in this table is the index into m_slots, so init and assignMember rely on the same
// order.
const SlotName kSlotNames[5] = {
    {"sp_w", "mana_w", Role::s_white, 20001},  {"sp_r", "mana_r", Role::s_red, 20002},
    {"sp_b", "mana_b", Role::s_blue, 20003},   {"sp_g", "mana_g", Role::s_green, 20004},
    {"sp_bk", "mana_bk", Role::s_dark, 20005},
};
}  // namespace

MpBar* MpBar::create() {
    return engine::create<MpBar>();
}

bool MpBar::init() {
    if (!Sprite::init()) return false;
    for (int i = 0; i < 5; ++i) {
        m_slots[i].colour = kSlotNames[i].colour;
        m_slots[i].glow = kSlotNames[i].glow;
    }
    return true;
}

bool MpBar::assignMember(Ref*, const std::string& memberName, Node* node) {
    for (int i = 0; i < 5; ++i) {
        // The name is tried against both fields of each slot; one that gets through the whole loop
        // is answered with false.
        ENGINE_BIND_MEMBER(kSource, memberName, node, kSlotNames[i].icon, m_slots[i].icon);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kSlotNames[i].placeholder, m_slots[i].placeholder);
    }
    return false;
}

void MpBar::onNodeLoaded(Node*, NodeLoader*) {
    for (Slot& slot : m_slots) {
        if (slot.placeholder) {
            // The digits are cut from the font picture in cells of 22 by 35, beginning with '0'.
            slot.counter = LabelAtlas::create("0", kNumberFont, kNumberWidth, kNumberHeight, '0');
            slot.counter->setPosition(slot.placeholder->getPosition());
            slot.counter->setAnchorPoint(slot.placeholder->getAnchorPoint());
            addChild(slot.counter.get());
            // Hidden but kept, because getManaIconPosition still reads its position.
            slot.placeholder->setVisible(false);
        }
        if (slot.icon) {
            slot.icon->setOpacity(0);
            GameAnimationManager::LightEffectOnBack(slot.glow, slot.icon.get(), 1.0f, -1);
        }
    }
}

const MpBar::Slot* MpBar::slotOf(int colour) const {
    for (const Slot& slot : m_slots) {
        // Compares the whole value, so a combination of several colour bits finds no slot.
        if (slot.colour == colour) return &slot;
    }
    return nullptr;
}

LabelAtlas* MpBar::getCounter(int colour) const {
    const Slot* slot = slotOf(colour);
    return slot ? slot->counter.get() : nullptr;
}

void MpBar::updateMana(const Role& role) {
    for (const Slot& slot : m_slots) {
        if (!slot.counter) continue;
        auto mana = role.m_mana.find(slot.colour);
        // A colour missing from the hero's map shows 0, so an old number does not stay on screen.
        slot.counter->setString(std::to_string(mana == role.m_mana.end() ? 0 : mana->second));
    }
}

Point MpBar::getManaIconPosition(int colour) const {
    const Slot* slot = slotOf(colour);
    // Both coordinates become -10000 for an unknown colour or a slot without a placeholder, so
    // callers must test for this before using the point.
    if (!slot || !slot->placeholder) return Point(kNoPosition, kNoPosition);
    return convertToWorldSpace(slot->placeholder->getPosition());
}
