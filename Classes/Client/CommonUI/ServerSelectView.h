#pragma once

#include <map>

#include "platform/base/RefPtr.h"
#include "platform/nodes/Layer.h"

class ServerSelectSingle;

// The server list's content: one row per listed server id, laid out two to
// a line from the top in descending id order.
class ServerSelectView : public engine::Layer {
public:
    static constexpr float kLeftColumn = 190;
    static constexpr float kRightColumn = 550;
    static constexpr float kLinePitch = 75;
    static constexpr float kTop = 400;
    static constexpr float kLeastHeight = 450;
    // Up to this many rows the list keeps its least height.
    static constexpr int kRowsInLeastHeight = 12;
    // The row state every listed server shows.
    static constexpr int kListedState = 2;

    static ServerSelectView* create();

    // Rebuilds the rows from the client logic's server list; height: the
    // content height the list needs, which it also takes.
    void setServerSelectView(int& height);

    const std::map<int, engine::RefPtr<ServerSelectSingle>>& getRows() const { return m_rows; }

protected:
    ServerSelectView() = default;

private:
    std::map<int, engine::RefPtr<ServerSelectSingle>> m_rows;
};
