#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class PvPGlorySingle;
class TiXmlElement;

// The content of the glory popup: one row per title of the glory table.
// Filling it also applies the leadership of the titles reached since the
// role's glory was last updated, and then updates it.
class PvPGloryView : public engine::Layer,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    static constexpr float kRowHeight = 93;
    static constexpr float kRowX = 152;
    static constexpr int kRowsWithoutScrolling = 4;
    static constexpr float kShortListFirstY = 330;
    static constexpr float kShortListHeight = 385;
    // A longer list's first row stands this far below its n x row height.
    static constexpr float kLongListTopGap = 42;
    static constexpr float kLongListExtra = 13;

    static PvPGloryView* create();

    // Rebuilds the rows against the glory; height is the list's height.
    void setPvPGloryView(int& height, int glory);
    // A title's effect on the local role: "SetLeadership" sets its
    // leadership; other effects change nothing here.
    void RunEffect(const TiXmlElement* row);

    const std::vector<engine::RefPtr<PvPGlorySingle>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    PvPGloryView() = default;

private:
    std::vector<engine::RefPtr<PvPGlorySingle>> m_rows;
};

class PvPGloryViewLoader : public engine::NodeLoaderFor<PvPGloryView, engine::LayerLoader> {
public:
    static PvPGloryViewLoader* loader() { return engine::create<PvPGloryViewLoader>(); }
};
