#pragma once

#include <memory>

#include "Model/Events/Events.h"
#include "platform/base/Geometry.h"

// What the board view's playback queue hands to the battle screen that owns
// it: one operation per queued kind the screen presents, and the mana flight
// of each eliminated group. The screen implements it and binds itself to the
// view; it releases the records that wait for its presentation (initial
// board, skill cast, added effect, turn change, attack, death) with
// CBejeweledBoardC::popNventCache(kind, ...).
class IBoardViewHost {
public:
    virtual ~IBoardViewHost() = default;

    virtual void runSommon(const std::shared_ptr<NTF_Sommon>& summon) = 0;
    virtual void runCastSpell(const std::shared_ptr<NTF_UseSkill>& cast) = 0;
    // Whether it ran; when it did it has released the record itself.
    virtual bool runAddEffect(const std::shared_ptr<NTF_AddEffect>& effect) = 0;
    virtual void runTrigerEffect(const std::shared_ptr<NTF_TrigerEffect>& effect) = 0;
    virtual void runTrigerAwake(const std::shared_ptr<NTF_TrigerAwake>& awake) = 0;
    virtual void runRemoveEffect(const std::shared_ptr<NTF_RemoveEffect>& effect) = 0;
    virtual void runChangeTurn(int roleId, int round) = 0;
    virtual void runAttack(const std::shared_ptr<EV_Attack>& attack) = 0;
    virtual void runCreatureDie(const std::shared_ptr<EV_CreatureDie>& death) = 0;
    virtual void runPropertyChange(const std::shared_ptr<EV_PropertyChange>& change) = 0;
    virtual void runFriendBackup(const std::shared_ptr<EV_FriendBackup>& backup) = 0;
    virtual void runBattleEndWithDelay(int winner) = 0;
    // One eliminated group, at a gem's position in the view's space.
    virtual void runEliminate(const engine::Point& position) = 0;
};
