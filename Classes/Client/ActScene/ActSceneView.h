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

class ActSceneData;
class ActSceneItem;

// The content of the event map's ranking list: the rows of one page of ten.
class ActSceneView : public engine::Layer,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    static constexpr int kPageRows = 10;
    static constexpr float kRowX = 183;
    static constexpr float kRowPitch = 77;
    static constexpr int kRowsWithoutScrolling = 5;
    static constexpr float kShortListFirstY = 345;
    static constexpr float kShortListHeight = 385;
    // A longer list's first row stands this far below its n x pitch.
    static constexpr float kLongListTopGap = 40;

    static ActSceneView* create();

    // Rebuilds the rows of the page (1-based) of the entries; height is the
    // list's height.
    void setActSceneView(int& height, int page, const std::vector<ActSceneData>& entries);

    const std::vector<engine::RefPtr<ActSceneItem>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    ActSceneView() = default;

private:
    std::vector<engine::RefPtr<ActSceneItem>> m_rows;
    // Rows of earlier pages, off the list, for the next pages.
    std::vector<engine::RefPtr<ActSceneItem>> m_spare;
};

class ActSceneViewLoader : public engine::NodeLoaderFor<ActSceneView, engine::LayerLoader> {
public:
    static ActSceneViewLoader* loader() { return engine::create<ActSceneViewLoader>(); }
};
