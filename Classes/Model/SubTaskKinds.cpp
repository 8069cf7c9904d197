/*
 * Reads the quest conditions' requirements and decides whether they are met. import() takes the
 * requirement from the quest definition; after that, server-counted kinds compare it with progress
 * from fillData(), while the others look at the local role or campaign at each isDone(). Each
 * isDone() stores its result in m_done, replacing what the server's flag had set.
 */
#include "Model/SubTaskKinds.h"

#include <tinyxml.h>

#include <cstdio>

#include "Battle/Role.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/IClientLogic.h"
#include "Model/ItemManager.h"
#include "Model/XmlRead.h"

namespace {
// Two ints of at most 11 characters each, the three signs and the end mark take 26 bytes, so 32
// are enough.
std::string progressText(int done, int needed) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d/%d)", done, needed);
    return text;
}

// The worn pieces of parts 0 to 2.
template <class Visit>
void forEachPiece(const Role& role, Visit visit) {
    for (int part = 0; part <= 2; ++part) {
        auto it = role.m_equipment.find(part);
        if (it != role.m_equipment.end() && it->second) visit(*it->second);
    }
}
}  // namespace

SubTaskServerCounted::SubTaskServerCounted(short kind, const char* targetAttribute,
                                           const char* progressAttribute, bool showsProgress)
    : m_targetAttribute(targetAttribute),
      m_progressAttribute(progressAttribute),
      m_showsProgress(showsProgress) {
    m_kind = kind;
}

bool SubTaskServerCounted::isDone() {
    // The numbers decide, not the server's flag: progress 3 of 5 is unmet even after "True".
    // Reaching the target exactly is enough.
    m_done = m_progress >= m_target;
    return m_done;
}

void SubTaskServerCounted::fillData(const TiXmlElement* element) {
    if (!element) return;
    SubTask::fillData(element);
    xml::readInt(element, m_progressAttribute, m_progress);
}

std::string SubTaskServerCounted::getOutString() {
    return m_showsProgress ? progressText(m_progress, m_target) : std::string();
}

void SubTaskServerCounted::import(const TiXmlElement* element) {
    xml::readInt(element, m_targetAttribute, m_target);
}

std::shared_ptr<Role> SubTaskOnDevice::localRole() {
    IClientLogic* logic = IClientLogic::getInstance();
    return logic ? logic->getLocalRole() : nullptr;
}

bool SubTaskOnDevice::isDone() {
    auto role = localRole();
    // Without a client logic or a local role the condition is unmet, and judge() is not called.
    m_done = role && judge(*role);
    return m_done;
}

void SubTaskGetItem::import(const TiXmlElement* element) {
    xml::readInt(element, "itemID", m_target);
    // For this kind m_progress is the amount required, not the amount held; the held amount is
    // looked up when needed.
    xml::readInt(element, "num", m_progress);
}

bool SubTaskGetItem::judge(const Role& role) {
    return role.m_items && role.m_items->findItemNum(m_target) >= m_progress;
}

std::string SubTaskGetItem::getOutString() {
    auto role = localRole();
    // The held amount is not capped, so 12 items of 10 needed show as (12/10).
    int held = role && role->m_items ? role->m_items->findItemNum(m_target) : 0;
    return progressText(held, m_progress);
}

void SubTaskEquipCard::import(const TiXmlElement* element) {
    xml::readInt(element, "num", m_target);
    xml::readInt(element, "star", m_progress);
}

bool SubTaskEquipCard::judge(const Role& role) {
    int count = 0;
    for (int slot = 0; slot <= 3; ++slot) {
        // Empty slots don't count. With m_target 2 and m_progress 3, cards of 3, 5 and 2 stars
        // give a count of 2, which meets the condition.
        auto it = role.m_deck.find(slot);
        if (it != role.m_deck.end() && it->second && it->second->m_star >= m_progress) ++count;
    }
    return count >= m_target;
}

void SubTaskLevelUp::import(const TiXmlElement* element) {
    xml::readInt(element, "level", m_target);
}

bool SubTaskLevelUp::judge(const Role& role) {
    return role.getLevel() >= m_target;
}

void SubTaskEquipSkill::import(const TiXmlElement* element) {
    xml::readInt(element, "num", m_target);
}

bool SubTaskEquipSkill::judge(const Role& role) {
    int count = 0;
    // An entry may hold a null skill, so the map's size would count too many.
    for (const auto& [slot, skill] : role.m_skills) count += skill != nullptr;
    return count >= m_target;
}

void SubTaskSmithEquip::import(const TiXmlElement* element) {
    xml::readInt(element, "part", m_target);
    xml::readInt(element, "star", m_progress);
}

bool SubTaskSmithEquip::judge(const Role& role) {
    int count = 0;
    // "star" is compared with the piece's m_power, and "part" is how many pieces must reach it,
    // not which part.
    forEachPiece(role, [&](const Equipment& piece) { count += piece.m_power >= m_progress; });
    return count >= m_target;
}

void SubTaskEquipGem::import(const TiXmlElement* element) {
    xml::readInt(element, "num", m_target);
}

bool SubTaskEquipGem::judge(const Role& role) {
    int filled = 0;
    forEachPiece(role, [&](const Equipment& piece) {
        // Gems are added up over all the pieces, so two in one piece count like one in each of
        // two.
        for (const auto& gem : piece.m_gems) filled += gem != nullptr;
    });
    return filled >= m_target;
}

void SubTaskWinLevel::import(const TiXmlElement* element) {
    xml::readInt(element, "level", m_target);
}

bool SubTaskWinLevel::isDone() {
    int finished = 0;
    IClientLogic* logic = IClientLogic::getInstance();
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        // The ten-thousands of the target choose the difficulty: 20105 gives offset 105 at
        // difficulty 2, so getFinished(2) is compared with 20105. A target outside 10000 to 39999
        // leaves finished at 0.
        int offset = m_target - difficulty * 10000;
        if (offset >= 0 && offset <= 9999) finished = logic ? logic->getFinished(difficulty) : 0;
    }
    m_done = finished >= m_target;
    return m_done;
}

void SubTaskGloy::import(const TiXmlElement* element) {
    xml::readInt(element, "gloy", m_target);
}

bool SubTaskGloy::judge(const Role& role) {
    return role.m_glory >= m_target;
}
