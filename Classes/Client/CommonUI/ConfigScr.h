#pragma once

#include <string>

#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"

class Config;

// The settings panel inside the settings popup's scroll area: surrender
// (in battle only), music on/off, sound effects on/off and the help pages.
// The hub and the battle screen register its class ("ConfigScr") before
// they read the popup. The panel sits in the popup's scroll area, so the
// popup is two parents up and the screen under it three.
class ConfigScr : public engine::Layer,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kControlPriority = -11;
    static constexpr const char* kMusicOn = "Icon/config/xtt_yingyueon.png";
    static constexpr const char* kMusicOff = "Icon/config/xtt_yingyueoff.png";
    static constexpr const char* kSoundOn = "Icon/config/xtt_shengxiaoon.png";
    static constexpr const char* kSoundOff = "Icon/config/xtt_shengxiaooff.png";

    static ConfigScr* create();

    // Surrender by the screen under the popup, the switch pictures by the
    // switches.
    void setConfigScr();

    // The music and sound-effect switches, on at start and kept for the
    // rest of the run (never stored). The client logic has no slot for them
    // yet, so they live here.
    static bool isMusicOn() { return s_musicOn; }
    static bool isSoundEffectsOn() { return s_soundEffectsOn; }
    // Tests: both on.
    static void reset();

    engine::ControlButton* getSurrenderButton() const { return m_btnSurrender.get(); }
    engine::ControlButton* getMusicButton() const { return m_btnMusic.get(); }
    engine::ControlButton* getSoundButton() const { return m_btnSndEff.get(); }
    engine::ControlButton* getTutorButton() const { return m_btnTutor.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onSurrender(engine::Ref* sender);
    void onMusic(engine::Ref* sender);
    void onSndEff(engine::Ref* sender);
    void onTutor(engine::Ref* sender);

protected:
    ConfigScr() = default;

private:
    Config* getPopup() const;
    engine::Node* getScreen() const;
    // False while the popup shows its help: the panel's presses are then
    // ignored.
    bool acceptsPress() const;

    engine::RefPtr<engine::LabelBMFont> m_lbmSurrender;
    engine::RefPtr<engine::LabelBMFont> m_lbmMusic;
    engine::RefPtr<engine::LabelBMFont> m_lbmSndEff;
    engine::RefPtr<engine::LabelBMFont> m_lbmTutor;
    engine::RefPtr<engine::ControlButton> m_btnSurrender;
    engine::RefPtr<engine::ControlButton> m_btnMusic;
    engine::RefPtr<engine::ControlButton> m_btnSndEff;
    engine::RefPtr<engine::ControlButton> m_btnTutor;

    static bool s_musicOn;
    static bool s_soundEffectsOn;
};
