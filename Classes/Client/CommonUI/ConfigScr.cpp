/*
 * Runs the settings panel: music and sound switches, help and surrender. The two switches are
 * static, so their state outlives the panel and a newly opened one shows the same values. A press
 * flips its flag, redraws both switches from the flags and then sets the matching volume. The
 * panel keeps no pointer to its popup or screen but finds them through its parents, so those
 * lookups give null until it is attached.
 */
#include "Client/CommonUI/ConfigScr.h"

#include "Client/BattleScene/BattleScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/MainScene/MainScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/ConfigScr";

void showSwitch(engine::ControlButton* button, bool on, const char* onPicture, const char* offPicture) {
    if (!button) return;
    // The frame is looked up before any state is changed, so a missing picture leaves the button
    // as it was.
    engine::SpriteFrame* frame = findFrame(on ? onPicture : offPicture);
    if (!frame) return;
    // All four states get the same picture, so the button shows on or off even while it is pressed
    // or disabled.
    for (engine::ControlState state : {engine::ControlState::Normal, engine::ControlState::Highlighted,
                                       engine::ControlState::Disabled, engine::ControlState::Selected}) {
        button->setBackgroundSpriteFrameForState(frame, state);
    }
}

}  // namespace

bool ConfigScr::s_musicOn = true;
bool ConfigScr::s_soundEffectsOn = true;

ConfigScr* ConfigScr::create() {
    return engine::create<ConfigScr>();
}

// Resets the flags only: neither the audio volumes nor the pictures of an open panel change here.
void ConfigScr::reset() {
    s_musicOn = true;
    s_soundEffectsOn = true;
}

Config* ConfigScr::getPopup() const {
    // The direct parent is the scroll area and the popup is one level above it. Putting another
    // node between them in the layout would make the cast fail and give null.
    engine::Node* area = getParent();
    return area ? dynamic_cast<Config*>(area->getParent()) : nullptr;
}

engine::Node* ConfigScr::getScreen() const {
    Config* popup = getPopup();
    return popup ? popup->getParent() : nullptr;
}

bool ConfigScr::acceptsPress() const {
    Config* popup = getPopup();
    // The panel stays in place under the help pictures, so its buttons refuse presses while those
    // show. A panel without a popup accepts them.
    return !popup || !popup->isTutorShown();
}

void ConfigScr::setConfigScr() {
    engine::Node* screen = getScreen();
    // Surrender is off in the hub and on in a battle. With any other parent, or none, both casts
    // give null and the button keeps its state.
    if (m_btnSurrender && dynamic_cast<MainScene*>(screen)) m_btnSurrender->setEnabled(false);
    if (m_btnSurrender && dynamic_cast<BattleScene*>(screen)) m_btnSurrender->setEnabled(true);
    showSwitch(m_btnMusic.get(), s_musicOn, kMusicOn, kMusicOff);
    showSwitch(m_btnSndEff.get(), s_soundEffectsOn, kSoundOn, kSoundOff);
}

void ConfigScr::onMusic(engine::Ref*) {
    // Tested before the sound, so a refused press is silent and changes nothing.
    if (!acceptsPress()) return;
    PopupSupport::playButtonSound();
    s_musicOn = !s_musicOn;
    setConfigScr();
    // Switching off sets the volume to 0 and does not stop the track, so switching on again only
    // needs the volume back at 1.
    engine::Audio::getInstance()->setBackgroundMusicVolume(s_musicOn ? 1.0f : 0.0f);
}

void ConfigScr::onSndEff(engine::Ref*) {
    if (!acceptsPress()) return;
    PopupSupport::playButtonSound();
    s_soundEffectsOn = !s_soundEffectsOn;
    setConfigScr();
    engine::Audio::getInstance()->setEffectsVolume(s_soundEffectsOn ? 1.0f : 0.0f);
}

void ConfigScr::onTutor(engine::Ref*) {
    if (!acceptsPress()) return;
    PopupSupport::playButtonSound();
    if (Config* popup = getPopup()) {
        // The page comes first, so the help opens on page 1 wherever it was last closed, and
        // setTutor() then works out Previous and Next from that number.
        popup->setPage(1);
        popup->setTutor(true);
    }
}

void ConfigScr::onSurrender(engine::Ref*) {
    if (!acceptsPress()) return;
    // Surrendering or removing the popup may release this panel, and getPopup() still reads its
    // parent afterwards, so a reference is held to the end.
    engine::RefPtr<ConfigScr> keep(this);
    if (auto* battle = dynamic_cast<BattleScene*>(getScreen())) battle->surrender();
    // The popup is looked up after surrender() and not before, so no pointer is carried across
    // that call. Outside a battle the press just closes the popup.
    if (Config* popup = getPopup()) popup->removeFromParentAndCleanup(true);
}

bool ConfigScr::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmSurrender", m_lbmSurrender);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmMusic", m_lbmMusic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmSndEff", m_lbmSndEff);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmTutor", m_lbmTutor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSurrender", m_btnSurrender);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnMusic", m_btnMusic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSndEff", m_btnSndEff);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnTutor", m_btnTutor);
    return false;
}

engine::Selector<engine::Ref*> ConfigScr::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "onSurrender") return engine::selector(this, &ConfigScr::onSurrender);
    if (selectorName == "onMusic") return engine::selector(this, &ConfigScr::onMusic);
    if (selectorName == "onSndEff") return engine::selector(this, &ConfigScr::onSndEff);
    if (selectorName == "onTutor") return engine::selector(this, &ConfigScr::onTutor);
    // An unlisted name gives an empty selector.
    return {};
}

void ConfigScr::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    struct Caption {
        engine::LabelBMFont* label;
        const char* key;
    };
    // The captions are filled in here and not in the constructor because the labels are null until
    // the layout has bound them; a label the layout lacks is skipped.
    for (const Caption& caption :
         {Caption{m_lbmSurrender.get(), "ConfigSurrender"}, Caption{m_lbmMusic.get(), "ConfigMusic"},
          Caption{m_lbmSndEff.get(), "ConfigSndEff"}, Caption{m_lbmTutor.get(), "ConfigTutor"}}) {
        if (caption.label) caption.label->setString(GameRes::resGetUIMessage(caption.key, true));
    }
    for (engine::ControlButton* button :
         {m_btnSurrender.get(), m_btnMusic.get(), m_btnSndEff.get(), m_btnTutor.get()}) {
        if (button) button->setTouchPriority(kControlPriority);
    }
}
