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

// One gem entry of the bag on the equipment screen's gem tabs: its icon,
// quality glow and count; a tap opens the gem tips popup for it. The screen
// also builds one as the picture that follows a dragged gem.
class EquipmentGemSingle : public engine::Touchable<engine::Sprite>,
                           public engine::SelectorResolver,
                           public engine::MemberAssigner,
                           public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;

    static EquipmentGemSingle* create();
    // Reads the layout "EquipmentGemSingle"; registers nothing.
    static EquipmentGemSingle* Load();

    void setEquipmentGemSingle(int gemId, int count, const std::string& gemGUID);
    // Hiding also empties the tile.
    void setEquipmentGemSingleVisible(bool visible);
    void unselectEquipmentGemSingle() {}
    // The tap: the gem tips popup for a bag gem, held by the screen.
    void onEquipmentGemSingleSelected();

    int getGemId() const { return m_gemId; }
    int getCount() const { return m_count; }
    const std::string& getGemGUID() const { return m_gemGUID; }
    // Filled and shown: what a player sees as a gem of the page.
    bool isShown() const;
    engine::Sprite* getIcon() const { return m_icon.get(); }
    engine::Sprite* getIconColor() const { return m_iconColor.get(); }
    engine::LabelBMFont* getNum() const { return m_num.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    EquipmentGemSingle() = default;

private:
    bool contains(engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::Sprite> m_iconColor;
    engine::RefPtr<engine::LabelBMFont> m_num;

    int m_gemId = 0;
    int m_count = 0;
    std::string m_gemGUID;
};

class EquipmentGemSingleLoader : public engine::NodeLoaderFor<EquipmentGemSingle, engine::SpriteLoader> {
public:
    static EquipmentGemSingleLoader* loader() { return engine::create<EquipmentGemSingleLoader>(); }
};
