/*
 * Rebuilds the title list from the glory table: old rows go, each title with an effect gets a new
 * one, and the rows are then stacked downwards and the content resized to fit. The same pass
 * compares the role's former glory with the new value and applies the effects of titles just
 * reached.
 */
#include "Client/PvPScene/PvPGloryView.h"

#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/PvPScene/PvPGlorySingle.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"

PvPGloryView* PvPGloryView::create() {
    return engine::create<PvPGloryView>();
}

void PvPGloryView::setPvPGloryView(int& height, int glory) {
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Read before the next line overwrites it, as the loop needs the former value.
    const int stored = role ? role->m_glory : 0;
    if (role) role->m_glory = glory;
    const TiXmlElement* table = GameRes::getGloryDoc().RootElement();
    for (const TiXmlElement* title = table ? table->FirstChildElement() : nullptr; title;
         title = title->NextSiblingElement()) {
        if (!title->FirstChildElement("Effect")) continue;
        PvPGlorySingle* row = PvPGlorySingle::Load();
        if (!row) continue;
        addChild(row);
        const int needed = xml::intOr(title, "gloryPoint", 0);
        row->SetGlory(needed);
        row->SetTitle(xml::textOr(title, "title"));
        // With 100 stored, 300 now and 200 needed, the effect runs; the next fill finds 300 stored
        // and does not repeat it. A stored 0 runs no effect. If several titles are crossed at
        // once, the last in the table decides the leadership.
        if (stored > 0 && stored < needed && glory >= needed) RunEffect(title);
        if (glory < needed) row->SetLock(true);
        m_rows.emplace_back(row);
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Five rows start at 465 - 42 = 423 and end at 51, in a height of 478. Four rows start at 330
    // and also end at 51.
    float y = scrolls ? kRowHeight * static_cast<float>(rows) - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    height =
        static_cast<int>(scrolls ? kRowHeight * static_cast<float>(rows) + kLongListExtra : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

void PvPGloryView::RunEffect(const TiXmlElement* row) {
    const TiXmlElement* effect = row ? row->FirstChildElement("Effect") : nullptr;
    const TiXmlElement* kind = effect ? effect->FirstChildElement() : nullptr;
    // Only the first child of the effect is looked at.
    if (!kind || std::string(kind->Value()) != "SetLeadership") return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr)
        role->m_leader = xml::intOr(kind, "nValue", 0);
}

bool PvPGloryView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void PvPGloryView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
