/*
 * Loads the popup from its layout, fills its scrolling list on request and takes itself off the
 * screen on close. Loading binds the nodes first; onNodeLoaded then sets priorities and finds the
 * row view inside the scroll view. Filling needs the popup to be a child of the PvPScene already,
 * because the glory is read from that parent.
 */
#include "Client/PvPScene/PvPGlory.h"

#include "Client/PvPScene/PvPGloryView.h"
#include "Client/PvPScene/PvPScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/PvPScene/PvPGlory";

}  // namespace

PvPGlory* PvPGlory::create() {
    return engine::create<PvPGlory>();
}

PvPGlory* PvPGlory::Load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("PvPGlory", PvPGloryLoader::loader());
    return engine::LayoutReader::read<PvPGlory>("PvPGlory");
}

bool PvPGlory::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

bool PvPGlory::onTouchBegan(engine::Touch*) {
    // A hidden popup, or one under a hidden parent, lets touches pass to what lies below.
    return isVisibleInTree();
}

void PvPGlory::setScrollViewGlory() {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    auto* screen = dynamic_cast<PvPScene*>(getParent());
    int height = 0;
    if (m_view && screen) m_view->setPvPGloryView(height, screen->getGlory());
    if (!m_scrollViewGlory) return;
    // The scroll view takes over the height that the row view worked out. This comes before the
    // offset, which depends on the content size.
    m_scrollViewGlory->setContentSize(
        engine::Size(m_scrollViewGlory->getContentSize().width, static_cast<float>(height)));
    // The lowest offset pushes the content down as far as it goes, so the list opens at its first
    // title.
    m_scrollViewGlory->setContentOffset(engine::Point(0, m_scrollViewGlory->minContainerOffset().y));
}

void PvPGlory::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kCloseSound);
    onPvPGloryClosed();
}

void PvPGlory::onPvPGloryClosed() {
    // The calls below can drop the last other reference, so this one keeps the popup alive until
    // the method returns.
    engine::RefPtr<PvPGlory> keep(this);
    if (auto* screen = dynamic_cast<PvPScene*>(getParent())) screen->releaseGlory(this);
    // The parent is asked for again because releaseGlory may already have detached the popup.
    if (getParent()) removeFromParentAndCleanup(true);
}

bool PvPGlory::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTheme", m_lbbmTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewGlory", m_scrollViewGlory);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    return false;
}

engine::Selector<engine::Ref*> PvPGlory::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &PvPGlory::onClose);
    return {};
}

void PvPGlory::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbbmTheme) m_lbbmTheme->setString(GameRes::resGetUIMessage("PvPGlory3", true));
    setZOrder(kZOrder);
    if (m_scrollViewGlory) {
        // -11 is served before the popup's own -10, so the list gets its touches before the popup
        // swallows them.
        m_scrollViewGlory->setTouchPriority(kControlPriority);
        m_view = dynamic_cast<PvPGloryView*>(m_scrollViewGlory->getContainer());
    }
    if (m_btnClose) m_btnClose->setTouchPriority(kControlPriority);
}
