#pragma once

#include <list>
#include <string>

#include "Client/CardMenu/CardFateTriple.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

// The content of the team page's fate list: one row per creature of the
// local role's saved team that has fate lines, in creature-id order,
// stacked downwards. For display only.
class CardFateView : public engine::Layer,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    static constexpr float kRowX = 186;
    static constexpr float kRowExtra = 50;

    static CardFateView* create();

    // Rebuilds the rows and adds their total height to height.
    void setCardFateView(int& height);
    // The height of a row of that many lines, and where it sits above the
    // rows after it.
    static int rowHeight(int lines);
    static int rowOffset(int height);

    const std::list<engine::RefPtr<CardFateTriple>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref*, const std::string&, engine::Node*) override { return false; }
    void onNodeLoaded(engine::Node*, engine::NodeLoader*) override {}

protected:
    CardFateView() = default;

private:
    std::list<engine::RefPtr<CardFateTriple>> m_rows;
};

class CardFateViewLoader : public engine::NodeLoaderFor<CardFateView, engine::LayerLoader> {
public:
    static CardFateViewLoader* loader() { return engine::create<CardFateViewLoader>(); }
};
