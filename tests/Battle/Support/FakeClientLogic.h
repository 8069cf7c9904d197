#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Model/GameEvent.h"
#include "Model/IClientLogic.h"

// A client logic for tests: holds a local role and campaign progress, keeps
// the local notices; installed for its lifetime.
class FakeClientLogic : public IClientLogic {
public:
    FakeClientLogic() { IClientLogic::setInstance(this); }
    ~FakeClientLogic() override { IClientLogic::setInstance(nullptr); }

    std::shared_ptr<Role> getLocalRole() override { return m_role; }
    void notifyLocal(const std::shared_ptr<GameEvent>& event) override { m_local.push_back(event); }
    void setLevelsGained(int levels) override { m_levelsGained = levels; }
    int getFinished(int difficulty) override { return m_finished[difficulty]; }

    std::shared_ptr<Role> m_role;
    std::vector<std::shared_ptr<GameEvent>> m_local;
    int m_levelsGained = -1;
    std::map<int, int> m_finished;
};
