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
#include "platform/text/LabelTTF.h"

// One line of the gem-set effect list: the effect's level name and
// description and its progress, the summed amount against the next level.
class EquipmentGemEffectSingle : public engine::Sprite,
                                 public engine::SelectorResolver,
                                 public engine::MemberAssigner,
                                 public engine::NodeLoadedListener {
public:
    static constexpr engine::Color3B kInactiveColour{255, 0, 0};

    static EquipmentGemEffectSingle* create();
    // Reads the layout "EquipmentGemEffectSingle"; its loader is registered
    // by the screens that open the list.
    static EquipmentGemEffectSingle* Load();

    // next 0: every level reached ("MAX").
    void setEquipmentGemEffectSingle(const std::string& name, const std::string& desc, int amount, int next,
                                     bool inactive);

    engine::LabelBMFont* getNameLabel() const { return m_equipmentGemEffect1.get(); }
    engine::LabelBMFont* getProgressLabel() const { return m_equipmentGemEffect.get(); }
    engine::LabelTTF* getDescLabel() const { return m_equipmentGemEffect2.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    EquipmentGemEffectSingle() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_equipmentGemEffect1;
    engine::RefPtr<engine::LabelBMFont> m_equipmentGemEffect;
    engine::RefPtr<engine::LabelTTF> m_equipmentGemEffect2;
};

class EquipmentGemEffectSingleLoader
    : public engine::NodeLoaderFor<EquipmentGemEffectSingle, engine::SpriteLoader> {
public:
    static EquipmentGemEffectSingleLoader* loader() {
        return engine::create<EquipmentGemEffectSingleLoader>();
    }
};
