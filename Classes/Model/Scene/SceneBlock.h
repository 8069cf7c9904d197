#pragma once

#include <map>

class EventOperator;
class Role;

enum LinkDir { kLinkForward = 1, kLinkBack = 3 };

// One block of a walk map, linked to its neighbours by direction.
class SceneBlock {
public:
    explicit SceneBlock(int id) : m_id(id) {}
    virtual ~SceneBlock() = default;

    virtual int getType() = 0;
    // Runs when a role steps onto the block.
    virtual void active(Role* role, EventOperator* bus) = 0;

    int m_id;
    std::map<int, int> m_links;
};
