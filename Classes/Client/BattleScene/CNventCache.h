#pragma once

#include <memory>
#include <vector>

#include "Client/BattleScene/CBejeweledC.h"
#include "Client/BattleScene/ProssChangeTurn.h"
#include "Model/Board/CBBInit.h"
#include "Model/Board/CCAnalysis.h"
#include "Model/Board/CCXYZTO.h"
#include "Model/Events/Events.h"
#include "platform/base/RefPtr.h"

// One record of the battle screen's playback queue: a kind and the payload
// slot of that kind; the producer fills only its own slot, with private
// copies of what it received.
class CNventCache {
public:
    enum emNventCacheType {
        NC_NONE = 0,
        NC_INIT = 1,
        NC_SOMMON = 2,
        NC_USESKILL = 3,
        NC_ADDEFFECT = 4,
        NC_TRIGEREFFECT = 5,
        NC_TRIGERAWAKE = 6,
        NC_REMOVEEFFECT = 7,
        NC_CHANGETURN = 8,
        NC_ATTACK = 9,
        NC_CREATUREDIE = 10,
        NC_PROPERTYCHANGE = 11,
        NC_ANALYSIS = 12,
        NC_UNUSED = 13,
        NC_REPLACE = 14,
        NC_CHANGE = 15,
        NC_FRIENDBACKUP = 16,
        NC_BATTLEEND = 17,
    };

    explicit CNventCache(int type = NC_NONE) : m_type(type) {}

    int m_type;
    // Local swap: the gems found in the two cells when it plays.
    engine::RefPtr<CBejeweledC> m_bejeweled1;
    engine::RefPtr<CBejeweledC> m_bejeweled2;
    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
    std::shared_ptr<CBBInit> m_board;
    std::shared_ptr<ProssChangeTurn> m_turn;
    std::shared_ptr<NTF_Sommon> m_sommon;
    std::shared_ptr<NTF_AddEffect> m_addEffect;
    std::shared_ptr<NTF_RemoveEffect> m_removeEffect;
    std::shared_ptr<NTF_UseSkill> m_useSkill;
    std::shared_ptr<NTF_TrigerEffect> m_trigerEffect;
    std::shared_ptr<NTF_TrigerAwake> m_trigerAwake;
    std::shared_ptr<EV_Attack> m_attack;
    std::shared_ptr<EV_CreatureDie> m_creatureDie;
    std::shared_ptr<EV_PropertyChange> m_propertyChange;
    CCWaves m_waves;
    int m_winner = 0;
    std::vector<std::shared_ptr<CCXYZTO>> m_changes;
    std::shared_ptr<EV_FriendBackup> m_friendBackup;
};
