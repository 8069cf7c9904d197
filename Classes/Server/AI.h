#pragma once

#include <memory>

#include "Battle/Board/ColorAdvice.h"
#include "Model/IRoleController.h"

class Battle;
class BattleSvr;
class NTF_ChangeTurn;
class NTF_SelectTarget;
class ServerLogic;
class Skill;
class Team;

// The computer player of the embedded server. It acts on what its role is
// told inside the server: at its role's turn it may cast one skill, then
// makes the best swap it finds, again while it earns extra moves, and it
// answers a target question at once. Its requests enter the server with
// pid -1. It controls computer sides and is every player role's standby
// controller for automatic play.
class AI : public IRoleController, public std::enable_shared_from_this<AI> {
public:
    explicit AI(ServerLogic* server) : m_server(server) {}
    ~AI() override;

    int getType() override { return kComputer; }
    int getPID() override { return -1; }
    void notify(const std::shared_ptr<GameEvent>& event) override;
    void controlRole(std::shared_ptr<Role> role) override;
    void resetRole() override { m_role.reset(); }
    void backcontrolRole(std::shared_ptr<Role> role);

    void onEventS2CChangeTurn(NTF_ChangeTurn* notice);
    void onEventS2CSelectTarget(NTF_SelectTarget* question);
    // The turn a notice announced, when it is still the role's to play (the
    // server runs it once the notice has reached everybody).
    void takeTurn(int roleId);
    // One computer turn of the role: at most one skill, then a swap,
    // repeated while the swaps earn extra moves.
    virtual void run(std::shared_ptr<Battle>& battle, std::shared_ptr<Team>& team,
                     std::shared_ptr<Role>& role);

    // Colour bit -> how much mana of it the role's skills still need (at
    // least 1 for every colour a skill costs).
    static ColorAdvice colorAdvice(const Role& role);
    // The skill a demo role casts in a round (first choice when held), or 0.
    static int scriptedSkill(int round, const Role& role);

    // Empty when it has no role or the role is gone.
    std::shared_ptr<Role> getRole() const { return m_role.lock(); }
    ServerLogic* getServer() const { return m_server; }

protected:
    ServerLogic* m_server;
    // Weak: as a back controller the AI is owned by its role, and a strong
    // reference back would keep both alive forever.
    std::weak_ptr<Role> m_role;
    int m_lastScriptedRound = 0;

private:
    BattleSvr* battleSvr();
    std::shared_ptr<Skill> chooseSkill(const Battle& battle, Role& role);
    void castSkill(const Battle& battle, const Role& role, const Skill& skill);
    // The best swap on the board, resolved and applied; false when the
    // board offers none.
    bool swapBest(Battle& battle, Role& role);
    void send(const std::shared_ptr<GameEvent>& request);

    // A target answer: its kind (a TargetKind) and the unit, stone or slot.
    struct TargetAnswer {
        int kind = 0;
        int target = 0;
    };
    // The target of the skill's kind on the team; false when the question
    // goes unanswered.
    bool chooseTarget(const Battle& battle, const Role& role, const Skill& skill,
                      const std::shared_ptr<Team>& team, TargetAnswer& answer);
    static TargetAnswer creatureOrMaster(const Team& team, bool demo);
    // The stone of the board's largest line, by object id; 0 when none.
    static int bestStone(const Battle& battle);
    static bool freeSlot(const Team& team, TargetAnswer& answer);

    BattleSvr* m_battleSvr = nullptr;
};
