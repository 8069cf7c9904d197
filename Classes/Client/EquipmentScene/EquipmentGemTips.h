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
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class TiXmlElement;
class WebAnswer;

// One gem of the player, in the bag (part and slot 0) or in a socket of
// the shown piece: its icon, quality, reset price and up to four effects
// against the current gem-set totals, with the two operations besides
// socketing: the reset for dust and the extraction into its rewards.
class EquipmentGemTips : public engine::Touchable<engine::Sprite>,
                         public engine::SelectorResolver,
                         public engine::MemberAssigner,
                         public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kLines = 4;
    static constexpr int kDust = 5;
    static constexpr int kBaseCards = 50;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kResetSound = "soundeff/soundeff_0016.mp3";
    static constexpr const char* kRicherSound = "soundeff/soundeff_0017.mp3";
    static constexpr engine::Color3B kAmountColour{0, 255, 0};

    static EquipmentGemTips* create();
    // Registers the popup's loader and reads the layout "EquipmentGemTips".
    static EquipmentGemTips* Load();
    // The reset price text shown for a gem of the star, empty for others.
    static std::string priceText(int star);

    void setEquipmentGemTips(int gemId, const std::string& gemGUID, int part, int slot);
    void setEquipmentGemTipsIntroVisible(bool visible);
    void onEquipmentGemTipsClosed();

    void onResetGemOk();
    void onResetGemOkResult(WebAnswer& answer);
    void onMessageExtract();
    void onExtractItem();
    void onExtractItemResult(WebAnswer& answer);
    // To the shop when the diamonds run short.
    void onMessageOk2();

    int getGemId() const { return m_gemId; }
    const std::string& getGemGUID() const { return m_gemGUID; }
    int getPart() const { return m_part; }
    int getSlot() const { return m_slot; }
    engine::LabelBMFont* getNameLabel() const { return m_lbbmName.get(); }
    engine::LabelBMFont* getPrice() const { return m_bmlADCost.get(); }
    engine::Sprite* getGlow() const { return m_iconColor.get(); }
    engine::LabelBMFont* getName(int line) const { return m_intro[line - 1].get(); }
    engine::LabelBMFont* getAmount(int line) const { return m_introEx[line - 1].get(); }
    engine::ControlButton* getResetButton() const { return m_btnReset.get(); }
    engine::ControlButton* getExtractButton() const { return m_btnExtract.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onResetGem(engine::Ref* sender);
    void onExtract(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    EquipmentGemTips() = default;

private:
    // The bag and equipment documents of a reset or extraction answer.
    static void applyBagAndEquipment(const TiXmlElement* root);
    // The screen shown again after a change, when the popup is on it.
    void refreshScreen();

    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::Sprite> m_iconColor;
    engine::RefPtr<engine::LabelBMFont> m_lbbmName;
    engine::RefPtr<engine::LabelBMFont> m_intro[kLines];
    engine::RefPtr<engine::LabelBMFont> m_introEx[kLines];
    engine::RefPtr<engine::LabelBMFont> m_bmlADCost;
    engine::RefPtr<engine::LabelTTF> m_bmlDustDesc;
    engine::RefPtr<engine::ControlButton> m_btnReset;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnReset;
    engine::RefPtr<engine::ControlButton> m_btnExtract;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExtract;
    engine::RefPtr<engine::ControlButton> m_btnClose;

    int m_gemId = 0;
    std::string m_gemGUID;
    int m_part = 0;
    int m_slot = 0;
};

class EquipmentGemTipsLoader : public engine::NodeLoaderFor<EquipmentGemTips, engine::SpriteLoader> {
public:
    static EquipmentGemTipsLoader* loader() { return engine::create<EquipmentGemTipsLoader>(); }
};
