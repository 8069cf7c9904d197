#pragma once

#include <map>
#include <memory>
#include <string>

#include "Model/RegisteredObj.h"
#include "Model/Scene/SceneBlock.h"

class EventOperator;
class GameEvent;
class Role;

// The walk map of a role: a start block followed by a chain of monster
// blocks. Only the first int travels; the blocks stay on the server.
class SceneData : public RegisteredObj<SceneData> {
public:
    static constexpr const char* s_objName = "SceneData";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    void init(EventOperator* bus);
    void move(Role* role, LinkDir direction);
    virtual void postEvent(const std::shared_ptr<GameEvent>& event);

    int m_first = 0;
    std::string m_name;
    int m_currentBlock = 0;
    EventOperator* m_bus = nullptr;
    std::map<int, std::shared_ptr<SceneBlock>> m_blocks;
};
