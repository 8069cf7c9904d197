#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

// One craftable item of the crafting screen's list; a tap shows it in the
// detail panel.
class GemSingle : public engine::Touchable<engine::Sprite>,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr const char* kTapSound = "soundeff/soundeff_0002.mp3";

    static GemSingle* create();
    // Reads the layout "GemSingle".
    static GemSingle* Load();

    void setGemSingle(int id, const std::string& icon, int star, const std::string& name);

    int getItemId() const { return m_itemId; }
    engine::Sprite* getIcon() const { return m_gemSingleIcon.get(); }
    engine::Sprite* getIconFrame() const { return m_gemSingleIconFrame.get(); }
    engine::Sprite* getIconColor() const { return m_gemSingleIconColor.get(); }
    engine::LabelBMFont* getNameLabel() const { return m_gemSingleName.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    GemSingle() = default;

private:
    // Inside the row and inside the list's visible rectangle: a row
    // scrolled out of view takes no tap.
    bool contains(engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_gemSingleIcon;
    engine::RefPtr<engine::Sprite> m_gemSingleIconFrame;
    engine::RefPtr<engine::Sprite> m_gemSingleIconColor;
    engine::RefPtr<engine::LabelBMFont> m_gemSingleName;

    int m_itemId = 0;
};
