/*
 * Declares the sprite for one material cell, which the evolve page drives from outside while the
 * sprite handles its own touches. Showing the parts and filling them are separate calls, and a
 * caller needs both to bring up a cell. The loader at the end lets the layout reader build such
 * cells.
 */
#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

// One material of the evolve page: an item of the bag or another card,
// with what the player has of it, shaded while short. A tap on an item
// opens its tooltip over the card menu.
class CardEvolveMaterials : public engine::Touchable<engine::Sprite>,
                            public engine::SelectorResolver,
                            public engine::MemberAssigner,
                            public engine::NodeLoadedListener {
public:
    // The values are compared with the type attribute of the evolve table's materials, so they
    // must stay in step with that data.
    enum Type { kItem = 1, kCard = 2 };
    // Opacity of the shade over a short material, on a scale of 0 to 255.
    static constexpr int kShortShade = 120;
    static const engine::Point kTipsPosition;

    static CardEvolveMaterials* create();

    // The id is an item id for kItem and a creature id for kCard. The text is the ready count,
    // such as "3/5", and enough sets both its colour and the shade.
    void setCardEvolveMaterials(int type, int id, const std::string& icon, int star, const std::string& text,
                                bool enough);
    void setCardEvolveMaterialsVisible(bool visible);
    void onCardEvolveMaterialsSelected();

    int getType() const { return m_type; }
    int getId() const { return m_id; }
    engine::Sprite* getIcon() const { return m_sprCardEvolveMaterialsIcon.get(); }
    engine::Sprite* getGlow() const { return m_sprCardEvolveMaterialsIconColor.get(); }
    engine::LabelBMFont* getCount() const { return m_labBMCardEvolveMaterialsNum.get(); }
    // With enough of the material the shade is still a visible node, at opacity 0, so test its
    // opacity rather than its visibility.
    engine::Sprite* getShade() const { return m_sprCardEvolveMaterialsMask.get(); }

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    CardEvolveMaterials() = default;

private:
    bool contains(engine::Touch* touch) const;

    // The four parts are null until assignMember binds them, and the code checks each before use.
    engine::RefPtr<engine::Sprite> m_sprCardEvolveMaterialsIcon;
    engine::RefPtr<engine::Sprite> m_sprCardEvolveMaterialsIconColor;
    engine::RefPtr<engine::LabelBMFont> m_labBMCardEvolveMaterialsNum;
    engine::RefPtr<engine::Sprite> m_sprCardEvolveMaterialsMask;
    int m_type = 0;
    // Belongs to the id space that m_type names.
    int m_id = 0;
    // The picture file the icon shows.
    std::string m_picture;
};

class CardEvolveMaterialsLoader : public engine::NodeLoaderFor<CardEvolveMaterials, engine::SpriteLoader> {
public:
    static CardEvolveMaterialsLoader* loader() { return engine::create<CardEvolveMaterialsLoader>(); }
};
