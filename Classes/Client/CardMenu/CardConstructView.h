#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Layer.h"

class CardConstructItem;

// The construct page's scroll content: one row per creature that the rank
// tab can build, in ascending creature id.
class CardConstructView : public engine::Layer,
                          public engine::MemberAssigner,
                          public engine::NodeLoadedListener {
public:
    static constexpr float kRowX = 432;
    static constexpr float kRowHeight = 118;
    static constexpr int kRowsWithoutScrolling = 4;

    static CardConstructView* create();

    // The rows of the rank tab anew; height: the scroll content's height.
    void resetCardConstructView(int& height, int rankTab);
    const std::vector<engine::RefPtr<CardConstructItem>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;

protected:
    CardConstructView() = default;

private:
    void removeRows();

    std::vector<engine::RefPtr<CardConstructItem>> m_rows;
};
