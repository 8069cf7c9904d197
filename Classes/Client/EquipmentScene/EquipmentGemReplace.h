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

class WebAnswer;

// Confirms one change of a socket of the shown piece: a gem put in, a gem
// put in place of another, or the socketed gem taken out. It shows both
// gems and up to four changes of the gem-set totals, and on confirmation
// asks the server, whose answer drives the change.
class EquipmentGemReplace : public engine::Touchable<engine::Sprite>,
                            public engine::SelectorResolver,
                            public engine::MemberAssigner,
                            public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kLines = 4;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kDoneSound = "soundeff/soundeff_0008.mp3";
    static constexpr engine::Color3B kGainColour{0, 255, 0};
    static constexpr engine::Color3B kLossColour{255, 0, 0};

    static EquipmentGemReplace* create();
    // Registers the popup's loader and reads the layout "EquipmentGemReplace".
    static EquipmentGemReplace* Load();

    // gemId 0 with an empty GUID takes the socket's gem out.
    void setEquipmentGemReplace(int gemId, const std::string& gemGUID, int part, int slot);
    void setEquipmentGemReplaceVisible(bool visible);
    void setEquipmentGemReplaceIntroVisible(bool visible);
    void onEquipmentGemReplaceClosed();
    void onReplaceResult(WebAnswer& answer);

    int getGemId() const { return m_gemId; }
    int getPart() const { return m_part; }
    int getSlot() const { return m_slot; }
    engine::LabelBMFont* getTitle() const { return m_lbbmTheme.get(); }
    engine::LabelBMFont* getName(int line) const { return m_intro[line - 1].get(); }
    engine::LabelBMFont* getAmount(int line) const { return m_introEx[line - 1].get(); }
    engine::Sprite* getIcon(bool incoming) const { return (incoming ? m_iconTo : m_icon).get(); }
    engine::Sprite* getFrame(bool incoming) const { return (incoming ? m_frameTo : m_frame).get(); }
    engine::Sprite* getGlow(bool incoming) const { return (incoming ? m_colorTo : m_color).get(); }
    engine::ControlButton* getConfirmButton() const { return m_btnReplace.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onReplace(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    EquipmentGemReplace() = default;

private:
    // Icon, frame and glow of a gem by its item entry; none: the plain frame.
    static void showGem(int gemId, engine::Sprite* icon, engine::Sprite* frame, engine::Sprite* glow);
    void showChanges(int outgoingId, const std::string& outgoingGUID);

    engine::RefPtr<engine::LabelBMFont> m_lbbmTheme;
    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::Sprite> m_frame;
    engine::RefPtr<engine::Sprite> m_color;
    engine::RefPtr<engine::Sprite> m_iconTo;
    engine::RefPtr<engine::Sprite> m_frameTo;
    engine::RefPtr<engine::Sprite> m_colorTo;
    engine::RefPtr<engine::LabelBMFont> m_intro[kLines];
    engine::RefPtr<engine::LabelBMFont> m_introEx[kLines];
    engine::RefPtr<engine::ControlButton> m_btnReplace;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnReplace;
    engine::RefPtr<engine::ControlButton> m_btnClose;

    int m_gemId = 0;
    std::string m_gemGUID;
    int m_part = -1;
    int m_slot = 0;
};

class EquipmentGemReplaceLoader : public engine::NodeLoaderFor<EquipmentGemReplace, engine::SpriteLoader> {
public:
    static EquipmentGemReplaceLoader* loader() { return engine::create<EquipmentGemReplaceLoader>(); }
};
