/*
 * Declares the quest conditions in two main families, with the campaign kind apart. Server-counted
 * kinds differ by kind number and attribute names; on-device kinds each supply import() and
 * judge(). Task builds them by default constructor, calls import(), and then uses m_kind to choose
 * which conditions receive a server entry. A kind number must therefore agree with the numbers in
 * Task::serverKind().
 */
#pragma once

#include <memory>
#include <string>

#include "Model/SubTask.h"

class Role;

// The quest condition kinds 2 to 23. Kinds counted by the game server take
// their progress from its answers; the others are judged on the device from
// the local player's records at every isDone().

class SubTaskServerCounted : public SubTask {
public:
    SubTaskServerCounted(short kind, const char* targetAttribute, const char* progressAttribute,
                         bool showsProgress);

    bool isDone() override;
    void fillData(const TiXmlElement* element) override;
    std::string getOutString() override;
    void import(const TiXmlElement* element) override;

private:
    // The names are kept as pointers and read again at import() and fillData(), so they must
    // outlive the object; string literals do.
    const char* m_targetAttribute;
    const char* m_progressAttribute;
    bool m_showsProgress;
};

// Each kind number gives a type of its own with a default constructor, which the condition table
// in Task needs. "num" is the target and "numNow" the progress.
template <short Kind>
class SubTaskCounted : public SubTaskServerCounted {
public:
    SubTaskCounted() : SubTaskServerCounted(Kind, "num", "numNow", true) {}
};

using SubTaskOfflinePvP = SubTaskCounted<3>;
using SubTaskOnlinePvP = SubTaskCounted<4>;
using SubTaskCashaponCard = SubTaskCounted<5>;
using SubTaskDigGold = SubTaskCounted<6>;
using SubTaskUpgradeEquip = SubTaskCounted<7>;
using SubTaskIntensifyCard = SubTaskCounted<8>;
using SubTaskEvolveCard = SubTaskCounted<9>;
using SubTaskActScene = SubTaskCounted<17>;
using SubTaskSpire = SubTaskCounted<18>;
using SubTaskEnergy = SubTaskCounted<19>;
using SubTaskRunestone = SubTaskCounted<20>;
using SubTaskSmithing = SubTaskCounted<21>;
using SubTaskCultivate = SubTaskCounted<22>;

// Counts wins under its own attribute names and gives an empty progress text.
class SubTaskChallengePvP : public SubTaskServerCounted {
public:
    SubTaskChallengePvP() : SubTaskServerCounted(16, "win", "winNow", false) {}
};

// A condition judged from the local player's role; not met without one.
class SubTaskOnDevice : public SubTask {
public:
    // Fetches the role anew at each call, so a change in its records shows at the next one.
    bool isDone() override;

protected:
    // Called with an existing role only; its deck, items or equipment may still be empty.
    virtual bool judge(const Role& role) = 0;
    static std::shared_ptr<Role> localRole();
};

// m_target is the item id and m_progress the amount needed. Task::serverKind() does not give kind
// 2, so no server entry reaches this condition.
class SubTaskGetItem : public SubTaskOnDevice {
public:
    SubTaskGetItem() { m_kind = 2; }
    void import(const TiXmlElement* element) override;
    std::string getOutString() override;

protected:
    bool judge(const Role& role) override;
};

// m_target is the number of cards needed, m_progress the lowest star that counts.
class SubTaskEquipCard : public SubTaskOnDevice {
public:
    SubTaskEquipCard() { m_kind = 10; }
    void import(const TiXmlElement* element) override;

protected:
    bool judge(const Role& role) override;
};

class SubTaskLevelUp : public SubTaskOnDevice {
public:
    SubTaskLevelUp() { m_kind = 11; }
    void import(const TiXmlElement* element) override;

protected:
    bool judge(const Role& role) override;
};

class SubTaskEquipSkill : public SubTaskOnDevice {
public:
    SubTaskEquipSkill() { m_kind = 12; }
    void import(const TiXmlElement* element) override;

protected:
    bool judge(const Role& role) override;
};

// m_target is the number of pieces needed, m_progress the lowest power that counts.
class SubTaskSmithEquip : public SubTaskOnDevice {
public:
    SubTaskSmithEquip() { m_kind = 13; }
    void import(const TiXmlElement* element) override;

protected:
    bool judge(const Role& role) override;
};

class SubTaskEquipGem : public SubTaskOnDevice {
public:
    SubTaskEquipGem() { m_kind = 14; }
    void import(const TiXmlElement* element) override;

protected:
    bool judge(const Role& role) override;
};

// Judged from the campaign progress rather than the role.
class SubTaskWinLevel : public SubTask {
public:
    // Kind 15 is reached through a definition's "special" value of 6.
    SubTaskWinLevel() { m_kind = 15; }
    void import(const TiXmlElement* element) override;
    bool isDone() override;
};

class SubTaskGloy : public SubTaskOnDevice {
public:
    SubTaskGloy() { m_kind = 23; }
    void import(const TiXmlElement* element) override;

protected:
    bool judge(const Role& role) override;
};
