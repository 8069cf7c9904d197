/*
 * Stands in for the battle screen towards the board view: each callback appends one text line to
 * calls, and some then hand control back to the view with popNventCache. Since the line is written
 * before the release, calls keeps the playback order even when a release makes the view go
 * straight on to its next record. The two switches decide which callbacks release by themselves;
 * otherwise the test must pop the record or the queue stays where it is.
 */
#pragma once

#include <string>
#include <vector>

#include "Client/BattleScene/CBejeweledBoardC.h"
#include "Client/BattleScene/IBoardViewHost.h"

// The battle screen's part of the playback queue, recorded: each call as a
// line ("runAttack 7", "runEliminate -203,203"). The records that wait for
// the screen (cast, turn change, attack) are released inside the call when
// releaseAtOnce is set, else the test releases them.
class RecordingHost : public IBoardViewHost {
public:
    explicit RecordingHost(CBejeweledBoardC* view) : m_view(view) {}

    void runSommon(const std::shared_ptr<NTF_Sommon>& summon) override {
        record("runSommon " + std::to_string(summon->slot));
    }
    void runCastSpell(const std::shared_ptr<NTF_UseSkill>& cast) override {
        record("runCastSpell " + std::to_string(cast->skillId));
        release(CNventCache::NC_USESKILL);
    }
    bool runAddEffect(const std::shared_ptr<NTF_AddEffect>& effect) override {
        record("runAddEffect " + std::to_string(effect->effectId));
        // This release follows addEffectRuns and not releaseAtOnce. With the flag off nothing is
        // popped here, and the view learns from the false result that the screen runs no effect.
        if (addEffectRuns) m_view->popNventCache(CNventCache::NC_ADDEFFECT, 0, nullptr);
        return addEffectRuns;
    }
    void runTrigerEffect(const std::shared_ptr<NTF_TrigerEffect>& effect) override {
        record("runTrigerEffect " + std::to_string(effect->effectId));
    }
    void runTrigerAwake(const std::shared_ptr<NTF_TrigerAwake>& awake) override {
        record("runTrigerAwake " + std::to_string(awake->creatureId));
    }
    void runRemoveEffect(const std::shared_ptr<NTF_RemoveEffect>& effect) override {
        record("runRemoveEffect " + std::to_string(effect->effectId));
    }
    void runChangeTurn(int roleId, int round) override {
        record("runChangeTurn " + std::to_string(roleId) + " " + std::to_string(round));
        // Stored before the release, so that anything the view runs from inside popNventCache
        // already finds the new role here.
        turnRoleId = roleId;
        release(CNventCache::NC_CHANGETURN);
    }
    void runAttack(const std::shared_ptr<EV_Attack>& attack) override {
        record("runAttack " + std::to_string(attack->attackerId));
        release(CNventCache::NC_ATTACK);
    }
    void runCreatureDie(const std::shared_ptr<EV_CreatureDie>& death) override {
        record("runCreatureDie " + std::to_string(death->creatureId));
    }
    void runPropertyChange(const std::shared_ptr<EV_PropertyChange>& change) override {
        record("runPropertyChange " + change->name);
    }
    void runFriendBackup(const std::shared_ptr<EV_FriendBackup>& backup) override {
        record("runFriendBackup " + std::to_string(backup->backupRoleId));
    }
    void runBattleEndWithDelay(int winner) override {
        record("runBattleEndWithDelay " + std::to_string(winner));
    }
    void runEliminate(const engine::Point& position) override {
        // The cast cuts towards zero, so -202.6 is recorded as -202. Expected lines must use the
        // cut value, not the rounded one.
        record("runEliminate " + std::to_string(static_cast<int>(position.x)) + "," +
               std::to_string(static_cast<int>(position.y)));
        ++eliminates;
    }

    std::vector<std::string> calls;
    int eliminates = 0;
    int turnRoleId = 0;
    bool releaseAtOnce = false;
    bool addEffectRuns = true;

private:
    void record(const std::string& line) { calls.push_back(line); }
    // Pops by record kind, and reenters the view while it is still inside the callback that called
    // this.
    void release(int kind) {
        if (releaseAtOnce) m_view->popNventCache(kind, 0, nullptr);
    }

    // Not owned: the view must outlive the calls made on this host.
    CBejeweledBoardC* m_view;
};
