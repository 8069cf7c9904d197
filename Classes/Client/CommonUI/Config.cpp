/*
 * Runs the settings popup and the help pages laid over it. The page number changes only when a
 * picture for the new page is found, and the visibility of Previous and Next is worked out again
 * from that number after each change. Opening hands over to the panel inside the scroll area,
 * which calls back into setPage() and setTutor() to start the help. Members are bound from the
 * layout by name and may stay null, so they are tested before use.
 */
#include "Client/CommonUI/Config.h"

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/PopupSupport.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/Sequence.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/Config";

// A null result means there is no such page; this is how the end of the help is found, as no page
// count is kept.
engine::SpriteFrame* helpFrame(int page) {
    return findFrame(engine::FileUtils::getInstance()->fullPathForFilename(Config::helpPicture(page)));
}

void pulseForever(engine::Node* node) {
    // Half a second up to 1.2 times the size, then the reverse back down, so each one-second cycle
    // ends at the scale it began with and repeating does not make the button grow.
    engine::ScaleBy* grow = engine::ScaleBy::create(Config::kPulseSeconds, Config::kPulseScale);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
}

}  // namespace

Config* Config::create() {
    return engine::create<Config>();
}

Config* Config::Load() {
    return engine::LayoutReader::read<Config>("Config");
}

bool Config::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

std::string Config::helpPicture(int page) {
    return "teach/teach_960_" + std::to_string(page) + ".jpg";
}

ConfigScr* Config::getPanel() const {
    return m_scrConfig ? dynamic_cast<ConfigScr*>(m_scrConfig->getContainer()) : nullptr;
}

void Config::setConfig() {
    PopupSupport::playOpenSound();
    // The popup should already be on its screen here, because the panel looks up the popup's
    // parent to decide whether surrender is enabled.
    if (ConfigScr* panel = getPanel()) panel->setConfigScr();
}

void Config::setTutor(bool show) {
    if (m_sprTutor) m_sprTutor->setVisible(show);
    for (engine::ControlButton* button : {m_btnCloseTutor.get(), m_btnPrevious.get(), m_btnNext.get()}) {
        if (!button) continue;
        button->setVisible(show);
        button->setEnabled(show);
    }
    // Has to follow the loop, which shows all three buttons alike: on page 1 this hides Previous
    // again. When the help is being hidden it returns early, leaving the buttons hidden.
    setNextPageBtn();
}

void Config::setPage(int page) {
    if (engine::SpriteFrame* frame = helpFrame(page)) {
        if (m_sprTutor) m_sprTutor->setDisplayFrame(frame);
        // Stored only along with a picture, so a request past either end, such as page 0, keeps
        // both the old number and the old picture.
        m_page = page;
    }
    setNextPageBtn();
}

void Config::setNextPageBtn() {
    // The close button's visibility stands for the help being open; without this test, a page set
    // while the help is closed could bring up Next over the settings.
    if (!m_btnCloseTutor || !m_btnCloseTutor->isVisible()) return;
    if (m_btnPrevious) m_btnPrevious->setVisible(m_page > 1);
    if (m_btnNext) m_btnNext->setVisible(helpFrame(m_page + 1) != nullptr);
}

void Config::onNext(engine::Ref*) {
    PopupSupport::playButtonSound();
    setPage(m_page + 1);
}

void Config::onPrevious(engine::Ref*) {
    PopupSupport::playButtonSound();
    setPage(m_page - 1);
}

void Config::onCloseTutor(engine::Ref*) {
    PopupSupport::playButtonSound();
    setTutor(false);
}

void Config::onClose(engine::Ref*) {
    if (isTutorShown()) return;
    // Removal from the parent may release the last other reference, so this one keeps the popup
    // alive until the method returns.
    engine::RefPtr<Config> keep(this);
    PopupSupport::playButtonSound();
    removeFromParentAndCleanup(true);
}

bool Config::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTutor", m_sprTutor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCloseTutor", m_btnCloseTutor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnPrevious", m_btnPrevious);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNext", m_btnNext);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrConfig", m_scrConfig);
    return false;
}

engine::Selector<engine::Ref*> Config::resolveControlSelector(engine::Ref*, const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &Config::onClose);
    if (selectorName == "onCloseTutor") return engine::selector(this, &Config::onCloseTutor);
    if (selectorName == "onPrevious") return engine::selector(this, &Config::onPrevious);
    if (selectorName == "onNext") return engine::selector(this, &Config::onNext);
    // A name that is not listed gives an empty selector. The strings must match the layout, so
    // renaming a handler there means changing it here too.
    return {};
}

void Config::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (engine::ControlButton* button :
         {m_btnClose.get(), m_btnCloseTutor.get(), m_btnPrevious.get(), m_btnNext.get()}) {
        // The popup claims touches at -10, so its controls and the scroll area get the separate
        // value -11.
        if (button) button->setTouchPriority(kControlPriority);
    }
    if (m_scrConfig) m_scrConfig->setTouchPriority(kControlPriority);
    for (engine::ControlButton* button : {m_btnPrevious.get(), m_btnNext.get()}) {
        if (button) pulseForever(button);
    }
}

bool Config::onTouchBegan(engine::Touch*) {
    // The position is not looked at: a touch anywhere is claimed while the popup is visible.
    return isVisible();
}
