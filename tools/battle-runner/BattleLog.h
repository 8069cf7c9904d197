#pragma once

#include <map>
#include <memory>
#include <string>

class GameEvent;
class NTF_BBAnalysis;

// Turns the server messages a client receives into readable lines: turns,
// board moves wave by wave, mana, skills, hits, effects, summons, deaths and
// the result. Units are named from the battle and summon notices.
class BattleLog {
public:
    void print(const std::shared_ptr<GameEvent>& event);

private:
    std::string name(int objectId) const;
    void printMoves(const NTF_BBAnalysis& moves) const;

    std::map<int, std::string> m_names;
};
