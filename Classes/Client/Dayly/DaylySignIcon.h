#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

// One day of the sign-in cycle on the sign-in page: the reward's picture
// and amount, the day number, and the shading and mark of a signed day.
class DaylySignIcon : public engine::Sprite, public engine::MemberAssigner {
public:
    static DaylySignIcon* create();
    // Reads the layout "DaylySignIcon".
    static DaylySignIcon* Load();

    engine::Sprite* getIconSpr() const { return m_IconSpr.get(); }
    engine::LabelBMFont* getDayLabel() const { return m_dayLBBM.get(); }
    engine::LabelBMFont* getNumberLabel() const { return m_numberLBBM.get(); }
    engine::LayerColor* getEnabledShade() const { return m_isEnabledSpr.get(); }
    engine::Sprite* getFinishMark() const { return m_IsFinishSpr.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;

protected:
    DaylySignIcon() = default;

private:
    engine::RefPtr<engine::Sprite> m_IconSpr;
    engine::RefPtr<engine::LabelBMFont> m_dayLBBM;
    engine::RefPtr<engine::LabelBMFont> m_numberLBBM;
    engine::RefPtr<engine::LayerColor> m_isEnabledSpr;
    engine::RefPtr<engine::Sprite> m_IsFinishSpr;
};

// Registered under "DaylySignIcon" by the sign-in page.
class DaylySignIconLoader : public engine::NodeLoaderFor<DaylySignIcon, engine::SpriteLoader> {
public:
    static DaylySignIconLoader* loader() { return engine::create<DaylySignIconLoader>(); }
};
