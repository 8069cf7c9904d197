/*
 * Heads a row with the creature's name and stacks one CardFateSingle for each fate line. A row can
 * be filled again: its old lines are detached and handed out first, and new ones are read only
 * when those run out.
 */
#include "Client/CardMenu/CardFateTriple.h"

#include <vector>

#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardFateTriple";

}  // namespace

CardFateTriple* CardFateTriple::create() {
    return engine::create<CardFateTriple>();
}

CardFateTriple* CardFateTriple::Load() {
    return engine::LayoutReader::read<CardFateTriple>("CardFateTriple");
}

bool CardFateTriple::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFateName", m_lbmFateName);
    return false;
}

void CardFateTriple::setCardFateTriple(int creatureId, const std::list<CardFateData>& lines) {
    if (const TiXmlElement* data = GameRes::resFindCreatureData(creatureId)) {
        const char* name = data->Attribute("m_name");
        if (m_lbmFateName && name) m_lbmFateName->setString(name);
    }
    // Lines read before are filled again, as the list does with its rows.
    std::vector<engine::RefPtr<CardFateSingle>> spare(m_lines.begin(), m_lines.end());
    // The references in spare keep the lines alive after the parent and m_lines let go of them.
    for (const engine::RefPtr<CardFateSingle>& line : m_lines) line->removeFromParent();
    m_lines.clear();
    size_t reused = 0;
    int k = 0;
    for (const CardFateData& data : lines) {
        CardFateSingle* line = reused < spare.size() ? spare[reused++].get() : CardFateSingle::Load();
        if (!line) continue;
        // Added before it is filled, because the line looks for the team page through its parents.
        addChild(line);
        m_lines.emplace_back(line);
        line->setCardFateSingle(data);
        // The lines go down from 36 in steps of 171: y is 36, then -135, then -306. A line that
        // failed to load leaves no gap.
        line->setPosition(kLineX, kFirstLineY - kLineHeight * static_cast<float>(k));
        ++k;
    }
}
