#pragma once

#include <memory>

#include "Battle/Creature.h"
#include "Model/RegisteredObj.h"

class GameEvent;
class IRoleController;
class SceneData;

// The hero of a side and the player's persistent character.
class Role : public RegisteredObj<Role, Creature> {
public:
    static constexpr const char* s_objName = "Role";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    // The controller receives the battle's notices for the role; the role
    // records its player id.
    void setControl(IRoleController* controller);
    IRoleController* getControl() const { return m_controller; }
    // The standby computer controller for automatic play; owned by the role.
    void setBackControl(std::shared_ptr<IRoleController> controller) { m_backController = std::move(controller); }
    IRoleController* getBackControl() const { return m_backController.get(); }
    // To the controller, and to the back controller too while autoPlay is set.
    void notify(const std::shared_ptr<GameEvent>& event);

    int m_pid = -1;
    bool m_autoPlay = false;
    std::shared_ptr<SceneData> m_scene;

private:
    IRoleController* m_controller = nullptr;
    std::shared_ptr<IRoleController> m_backController;
};
