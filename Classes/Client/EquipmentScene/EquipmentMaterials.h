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

// One material of a smithing step or a gem recipe on the equipment screen:
// its picture and quality glow, the held and needed counts, darkened and
// red while too few are held. A tap opens the item tooltip.
class EquipmentMaterials : public engine::Touchable<engine::Sprite>,
                           public engine::SelectorResolver,
                           public engine::MemberAssigner,
                           public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kShortMaskOpacity = 120;
    static constexpr engine::Color3B kEnoughColour{255, 204, 102};
    static constexpr engine::Color3B kShortColour{255, 0, 0};

    static EquipmentMaterials* create();

    void setEquipmentMaterials(int id, const std::string& icon, int star, const std::string& count,
                               bool enough);
    void setEquipmentMaterialsVisible(bool visible);
    // The tap: the item tooltip for the material, held by the screen.
    void onEquipmentMaterialsSelected();

    int getItemId() const { return m_itemId; }
    engine::Sprite* getIcon() const { return m_equipmentMaterialsIcon.get(); }
    engine::Sprite* getIconColor() const { return m_equipmentMaterialsIconColor.get(); }
    engine::LabelBMFont* getNum() const { return m_equipmentMaterialsNum.get(); }
    engine::Sprite* getMask() const { return m_equipmentMaterialsMask.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    EquipmentMaterials() = default;

private:
    bool contains(engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_equipmentMaterialsIcon;
    engine::RefPtr<engine::Sprite> m_equipmentMaterialsIconColor;
    engine::RefPtr<engine::LabelBMFont> m_equipmentMaterialsNum;
    engine::RefPtr<engine::Sprite> m_equipmentMaterialsMask;

    int m_itemId = 0;
};

class EquipmentMaterialsLoader : public engine::NodeLoaderFor<EquipmentMaterials, engine::SpriteLoader> {
public:
    static EquipmentMaterialsLoader* loader() { return engine::create<EquipmentMaterialsLoader>(); }
};
