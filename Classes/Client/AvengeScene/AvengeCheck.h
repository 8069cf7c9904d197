#pragma once

#include <array>
#include <string>

#include "Client/ItemScene/ItemSingle.h"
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

struct AvengeInformData;
class WebAnswer;

// The inform detail popup of the records screen, from the layout
// "AvengeCheck" inside the screen's: the inform's headline, text, diamond
// or crystal amount and up to five item tiles, and a done button that
// claims it ("informDone"). It lives as long as the screen, hidden until a
// row's check button fills it; while shown it takes every touch but its
// done button's.
class AvengeCheck : public engine::Touchable<engine::Sprite>,
                    public engine::MemberAssigner,
                    public engine::SelectorResolver,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kTiles = 5;
    static constexpr int kZOrder = 1;
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;
    static constexpr const char* kDiamondPicture = "shuijing_B.png";
    static constexpr const char* kCrystalPicture = "Icon/item/hechenshi_s.png";
    static constexpr float kDiamondScale = 1.0f;
    static constexpr float kCrystalScale = 0.6f;

    static AvengeCheck* create();

    // Fills and shows the popup.
    void setAvengeCheck(const AvengeInformData& inform);
    // Claims the shown inform.
    void informDone();
    void informDoneResult(WebAnswer& answer);

    const std::string& getInformCode() const { return m_informCode; }
    engine::LabelTTF* getTheme() const { return m_labTheme.get(); }
    engine::LabelTTF* getMessage() const { return m_labMsg.get(); }
    engine::LabelBMFont* getNum() const { return m_lbbmNum.get(); }
    engine::LabelBMFont* getDoneCaption() const { return m_lbbmDone.get(); }
    engine::Sprite* getIcon() const { return m_sprIcon.get(); }
    engine::ControlButton* getDoneButton() const { return m_btnDone.get(); }
    // Tile 1 to 5.
    ItemSingle* getTile(int tile) const { return m_rewardItem[static_cast<size_t>(tile - 1)].get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onDone(engine::Ref* sender);

protected:
    AvengeCheck() = default;

private:
    // The claim answer's rewards applied and presented, the inform gone
    // from the screen's list.
    void claimed(const TiXmlElement* root);

    engine::RefPtr<engine::LabelTTF> m_labTheme;
    engine::RefPtr<engine::LabelTTF> m_labMsg;
    engine::RefPtr<engine::LabelBMFont> m_lbbmNum;
    engine::RefPtr<engine::LabelBMFont> m_lbbmDone;
    engine::RefPtr<engine::Sprite> m_sprIcon;
    engine::RefPtr<engine::ControlButton> m_btnDone;
    std::array<engine::RefPtr<ItemSingle>, kTiles> m_rewardItem;

    std::string m_informCode;
};

// Registered under "AvengeCheck" by Avenge::Load().
class AvengeCheckLoader : public engine::NodeLoaderFor<AvengeCheck, engine::SpriteLoader> {
public:
    static AvengeCheckLoader* loader() { return engine::create<AvengeCheckLoader>(); }
};
