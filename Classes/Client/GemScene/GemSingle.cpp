/*
 * Shows one item as a row and turns a tap on it into a selection on the crafting screen. GemView
 * loads the row and fills it through setGemSingle, which also stores the item id. A touch must
 * pass contains() both when it begins and when it ends; the row then looks up the GemScene in the
 * running scene and passes it the id. The row keeps no pointer to the screen.
 */
#include "Client/GemScene/GemSingle.h"

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GemScene/GemScene.h"
#include "platform/audio/Audio.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/GemScene/GemSingle";

}  // namespace

GemSingle* GemSingle::create() {
    return engine::create<GemSingle>();
}

GemSingle* GemSingle::Load() {
    return engine::LayoutReader::read<GemSingle>("GemSingle");
}

bool GemSingle::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // A touch this row claims goes no further to handlers behind it.
    setSwallowsTouches(true);
    return true;
}

void GemSingle::setGemSingle(int id, const std::string& icon, int star, const std::string& name) {
    setVisible(true);
    m_itemId = id;
    // An empty icon name or a texture that is not found leaves the picture as it was.
    if (!icon.empty() && m_gemSingleIcon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_gemSingleIcon->setTexture(texture);
    }
    if (m_gemSingleName && !name.empty()) m_gemSingleName->setString(name);
    // Frames exist for stars 1 to 5 only. With star 0 the frame stays as it is, while the quality
    // call below still receives the 0.
    if (star >= 1 && star <= 5 && m_gemSingleIconFrame)
        PopupSupport::showFrame(m_gemSingleIconFrame.get(), GemScene::qualityFrame(star));
    ItemQuality::show(star, m_gemSingleName.get(), m_gemSingleIconColor.get());
}

bool GemSingle::contains(engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch)))
        return false;
    // GemView adds the row as its child, so the scroll view is expected two levels up. Without one
    // there, the row's own rectangle alone decides.
    const engine::Node* view = getParent();
    const auto* list = dynamic_cast<const engine::ScrollView*>(view ? view->getParent() : nullptr);
    if (!list) return true;
    const engine::Size& shown = list->getViewSize();
    return engine::Rect(0, 0, shown.width, shown.height).containsPoint(list->convertTouchToNodeSpace(touch));
}

bool GemSingle::onTouchBegan(engine::Touch* touch) {
    return contains(touch);
}

void GemSingle::onTouchEnded(engine::Touch* touch) {
    // Tested again because the finger may have slid off the row since the touch began; such a
    // touch neither sounds nor selects.
    if (!contains(touch)) return;
    engine::Audio::getInstance()->playEffect(kTapSound);
    if (m_itemId == 0) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // front() needs at least one child. If the first child is another kind of screen, the cast
    // gives null and the tap only makes its sound.
    if (!running || running->getChildrenCount() == 0) return;
    if (auto* screen = dynamic_cast<GemScene*>(running->getChildren().front()))
        screen->selectGemSingle(m_itemId, "");
}

bool GemSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemSingleIcon", m_gemSingleIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemSingleIconFrame", m_gemSingleIconFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemSingleIconColor", m_gemSingleIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemSingleName", m_gemSingleName);
    return false;
}

void GemSingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
