/*
 * Turns a sprite from a layout into a status icon. The loader binds the named nodes and
 * onNodeLoaded then builds the count label and switches the button off. UpdateEffect fills in
 * picture, count and text, and a press on the button hands the stored text to the parent popup.
 */
#include "Client/BattleScene/BuffView.h"

#include "Battle/SkillEffect.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardInfo.h"
#include "platform/layout/MemberBinding.h"

using namespace engine;

namespace {
constexpr const char* kSource = "jni/Classes/Client/BattleScene/BuffView";
constexpr float kStackScale = 2;
// Above the popup's own controls.
constexpr int kDescPriority = -11;
}  // namespace

BuffView* BuffView::create() {
    return engine::create<BuffView>();
}

Selector<Ref*> BuffView::resolveControlSelector(Ref*, const std::string& selectorName) {
    if (selectorName == "onDesc") return Selector<Ref*>(this, &BuffView::onDesc);
    return {};
}

bool BuffView::assignMember(Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "timeLeft", m_timeLeft);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnDesc", m_btnDesc);
    return false;
}

void BuffView::onNodeLoaded(Node*, NodeLoader*) {
    // The atlas holds glyphs of 22 by 35 starting at '0', which is enough for the plain number
    // UpdateEffect writes.
    m_stackLabel = LabelAtlas::create("", "font/number.png", 22, 35, '0');
    m_stackLabel->setAnchorPoint(Point(0.5f, 0.5f));
    m_stackLabel->setScale(kStackScale);
    m_stackLabel->setVisible(false);
    // The bound node only marks the place: the label takes over its position and the node is
    // hidden.
    if (m_timeLeft) {
        m_stackLabel->setPosition(m_timeLeft->getPosition());
        m_timeLeft->setVisible(false);
    }
    addChild(m_stackLabel.get());
    if (m_btnDesc) {
        m_btnDesc->setEnabled(false);
        m_btnDesc->setVisible(false);
        m_btnDesc->setTouchPriority(kDescPriority);
    }
}

void BuffView::UpdateEffect(const std::shared_ptr<SkillEffect>& effect) {
    if (!effect) return;
    // A name that the texture check refuses shows no icon rather than the
    // previous effect's.
    setTexture(findTexture2D(effect->m_pic + ".png"));
    if (m_stackLabel) {
        m_stackLabel->setVisible(effect->m_stacks >= 2);
        if (effect->m_stacks >= 2) m_stackLabel->setString(std::to_string(effect->m_stacks));
    }
    m_desc = effect->m_desc;
    // The parent is looked up at this moment, so an update made before the view joins the popup
    // leaves the button off.
    if (m_btnDesc && dynamic_cast<CardInfo*>(getParent())) {
        m_btnDesc->setEnabled(true);
        m_btnDesc->setVisible(true);
    }
}

void BuffView::onDesc(Ref*) {
    auto* popup = dynamic_cast<CardInfo*>(getParent());
    if (popup && !m_desc.empty()) popup->setEffDesc(m_desc);
}
