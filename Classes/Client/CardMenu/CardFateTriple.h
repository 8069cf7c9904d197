/*
 * Declares a row that keeps references to its fate lines and can be filled repeatedly, and the
 * loader that lets a layout create it. Only the name label comes from the layout; the lines are
 * added in code, in the order of the list passed in.
 */
#pragma once

#include <list>
#include <string>

#include "Client/CardMenu/CardFateData.h"
#include "Client/CardMenu/CardFateSingle.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

// One row of the fate list: a team creature's name over its fate lines.
class CardFateTriple : public engine::Sprite,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    // Line positions are in the row's own coordinates. CardFateView derives its row heights from
    // kLineHeight too, so a change here also affects the fixed heights in its rowOffset.
    static constexpr float kLineX = 71;
    static constexpr float kFirstLineY = 36;
    static constexpr float kLineHeight = 171;

    static CardFateTriple* create();
    // The layout "CardFateTriple".
    static CardFateTriple* Load();

    // Add the row to its view first if its lines are to be judged against the team. An unknown
    // creatureId leaves the name as it was.
    void setCardFateTriple(int creatureId, const std::list<CardFateData>& lines);

    engine::LabelBMFont* getName() const { return m_lbmFateName.get(); }
    // Top line first; the next fill empties and refills this same list.
    const std::list<engine::RefPtr<CardFateSingle>>& getLines() const { return m_lines; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node*, engine::NodeLoader*) override {}

protected:
    CardFateTriple() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_lbmFateName;
    std::list<engine::RefPtr<CardFateSingle>> m_lines;
};

class CardFateTripleLoader : public engine::NodeLoaderFor<CardFateTriple, engine::SpriteLoader> {
public:
    static CardFateTripleLoader* loader() { return engine::create<CardFateTripleLoader>(); }
};
