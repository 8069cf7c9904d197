/*
 * Shows one card's head and lets the same node be reused for another card. It starts empty, as
 * onNodeLoaded calls clearHead; InitHead fills it from a creature and clearHead empties it again.
 * The flip picks which of the two level labels is visible, and the offset given to a label is
 * remembered so that it can be taken back before the next change.
 */
#include "Client/CommonUI/SmallHead.h"

#include "Battle/Creature.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameAnimationManager.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/SmallHead";
constexpr const char* kHeadSuffix = "tou.png";

const char* starFrame(int star) {
    switch (star) {
        case 1:
            return "zh_zhaohuanhui.png";
        case 2:
            return "zh_zhaohuanlv.png";
        case 3:
            return "zh_zhaohuanlan.png";
        case 4:
            return "zh_zhaohuanzi.png";
        case 5:
            return "zh_zhaohuancheng.png";
        default:
            return nullptr;
    }
}

void moveX(engine::Node* node, float dx) {
    if (node) node->setPositionX(node->getPositionX() + dx);
}

}  // namespace

SmallHead* SmallHead::create() {
    return engine::create<SmallHead>();
}

SmallHead* SmallHead::Load() {
    return engine::LayoutReader::read<SmallHead>("SmallHead");
}

// A null creature leaves the head as it was, so emptying takes clearHead. The mask is not touched
// either: a dimmed head stays dimmed with its new card.
void SmallHead::InitHead(const std::shared_ptr<Creature>& creature, int index, bool flip, bool shift) {
    if (!creature) return;
    m_cardIndex = index;
    // clearHead made the head transparent.
    setOpacity(255);
    updateLv(creature->m_level, flip);
    updatePic(creature->m_pic, flip);
    updateStar(creature->m_star);

    // Taking back the old shift first keeps a reused head from drifting: after two shifted calls
    // the label is 40 points off its place, not 80.
    undoShift();
    if (shift) {
        m_shiftOnSecond = flip;
        m_shift = kLabelShift;
        // The labels move in opposite directions, the first by +40 and the second by -40.
        moveX(flip ? m_lbbmLv2.get() : m_lbbmLv1.get(), flip ? -m_shift : m_shift);
    }

    if (m_labBMPentacle) {
        m_labBMPentacle->setVisible(creature->m_semiPentacle != 0);
        if (creature->m_semiPentacle != 0)
            m_labBMPentacle->setString("+" + std::to_string(creature->m_semiPentacle));
    }
    m_creature = creature;

    // Removes the previous card's glow, which would otherwise stay on a card that has none.
    GameAnimationManager::HideLightEffect(this);
    // Awakening level 2 plays animation 20008 + 2 - 1 = 20009; levels outside 1 to 3 get no glow.
    if (creature->m_awake >= 1 && creature->m_awake <= 3)
        GameAnimationManager::LightEffectOnBack(kAwakeGlowFirst + creature->m_awake - 1, this, 1.0f, 1);
}

// Needs the values of the last shift, so it must run before InitHead stores new ones. With no
// shift in force it moves the label by 0.
void SmallHead::undoShift() {
    moveX(m_shiftOnSecond ? m_lbbmLv2.get() : m_lbbmLv1.get(), m_shiftOnSecond ? m_shift : -m_shift);
    m_shift = 0;
    m_shiftOnSecond = false;
}

void SmallHead::clearHead() {
    m_flipped = false;
    m_cardIndex = kEmptyIndex;
    undoShift();
    setMask(kMaskNone);
    setOpacity(0);
    updateStar(1);
    for (engine::LabelBMFont* label : {m_labBMPentacle.get(), m_lbbmLv1.get(), m_lbbmLv2.get()}) {
        if (label) label->setVisible(false);
    }
    GameAnimationManager::HideLightEffect(this);
    m_creature.reset();
}

// Both labels get the text, and the flip decides which one is seen.
void SmallHead::updateLv(int level, bool flip) {
    std::string text = std::to_string(level);
    if (m_lbbmLv1) {
        m_lbbmLv1->setString(text);
        m_lbbmLv1->setVisible(!flip);
    }
    if (m_lbbmLv2) {
        m_lbbmLv2->setString(text);
        m_lbbmLv2->setVisible(flip);
    }
}

void SmallHead::updatePic(const std::string& name, bool flip) {
    m_flipped = flip;
    std::string picture = engine::FileUtils::getInstance()->fullPathForFilename(name + kHeadSuffix);
    // Without a frame the earlier picture stays, though the flip still applies.
    if (engine::SpriteFrame* frame = findFrame(picture)) setDisplayFrame(frame);
    setFlipX(flip);
}

void SmallHead::updateStar(int star) {
    const char* frame = starFrame(star);
    // A star outside 1 to 5 keeps the current frame.
    if (!frame || !m_quanSpr) return;
    PopupSupport::showFrame(m_quanSpr.get(), frame);
}

void SmallHead::setLv(bool show) {
    if (m_lbbmLv1) m_lbbmLv1->setVisible(show);
}

void SmallHead::setMask(int mask) {
    // An unknown mask is stored but leaves the colour as it is.
    m_mask = mask;
    switch (mask) {
        case kMaskNone:
            setColor(engine::Color3B::white());
            break;
        case kMaskDimmed:
            setColor(engine::Color3B{80, 80, 80});
            break;
        case kMaskRed:
            setColor(engine::Color3B{150, 50, 50});
            break;
        default:
            break;
    }
}

bool SmallHead::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMPentacle", m_labBMPentacle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "quanSpr", m_quanSpr);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv1", m_lbbmLv1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv2", m_lbbmLv2);
    return false;
}

void SmallHead::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    clearHead();
}
