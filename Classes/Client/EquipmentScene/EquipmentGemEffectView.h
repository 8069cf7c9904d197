#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class EquipmentGemEffectSingle;
class Role;

// The content of the gem-set effect list: one row per gem effect that the
// gems socketed in a hero's three pieces add up to.
class EquipmentGemEffectView : public engine::Layer,
                               public engine::SelectorResolver,
                               public engine::MemberAssigner,
                               public engine::NodeLoadedListener {
public:
    static constexpr float kRowHeight = 93;
    static constexpr float kRowX = 150;
    static constexpr int kRowsWithoutScrolling = 4;
    static constexpr float kShortListFirstY = 290;
    static constexpr float kShortListHeight = 385;
    // A longer list's first row stands this far below its n x row height.
    static constexpr float kLongListTopGap = 82;
    static constexpr float kLongListExtra = 13;

    static EquipmentGemEffectView* create();

    // Rebuilds the rows for the role (none for no role); height is the
    // list's height.
    void setEquipmentGemEffectView(int& height, const std::shared_ptr<Role>& role);

    const std::vector<engine::RefPtr<EquipmentGemEffectSingle>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    EquipmentGemEffectView() = default;

private:
    std::vector<engine::RefPtr<EquipmentGemEffectSingle>> m_rows;
};

class EquipmentGemEffectViewLoader
    : public engine::NodeLoaderFor<EquipmentGemEffectView, engine::LayerLoader> {
public:
    static EquipmentGemEffectViewLoader* loader() { return engine::create<EquipmentGemEffectViewLoader>(); }
};
