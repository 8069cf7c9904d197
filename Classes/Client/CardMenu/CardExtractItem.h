/*
 * Declares a touchable row that stands for one reward and remembers its kind, id, star and count.
 * The dialog fills or hides it, and a tap uses the stored values to decide what to show. An id of
 * 0 means the row is empty.
 */
#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class CreatureCard;

// One possible reward of the extraction's confirmation: an item (kind 3)
// or a card (kind 4) with its count; a tap shows the item's tooltip or the
// card's detail on the card menu.
class CardExtractItem : public engine::Touchable<engine::Sprite>,
                        public engine::MemberAssigner,
                        public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    // The two kinds have the same numbers as the reward types the extract page reads from the
    // creature data.
    static constexpr int kItem = 3;
    static constexpr int kCard = 4;

    static CardExtractItem* create();

    // The id is an item index for kItem and a creature index for kCard. An empty picture leaves
    // the icon unchanged.
    void setCardExtractItem(int kind, int id, const std::string& picture, int star, int count);
    // Hiding also clears the id, so showing the row again with this call alone does not bring its
    // tap back; setCardExtractItem must be called.
    void setCardExtractItemVisible(bool visible);
    void onCardExtractItemSelected();

    int getKind() const { return m_kind; }
    int getId() const { return m_id; }
    int getStar() const { return m_star; }
    int getCount() const { return m_count; }
    engine::LabelBMFont* getNum() const { return m_lbbmNum.get(); }
    engine::Sprite* getIconColor() const { return m_sprIconColor.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    CardExtractItem() = default;

private:
    bool contains(engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_sprBack;
    engine::RefPtr<engine::Sprite> m_sprIcon;
    engine::RefPtr<engine::Sprite> m_sprIconColor;
    engine::RefPtr<engine::LabelBMFont> m_lbbmNum;
    // The card made for the last detail view, held so that it outlives the tap that made it.
    engine::RefPtr<CreatureCard> m_card;

    int m_kind = 0;
    int m_id = 0;
    int m_star = 0;
    int m_count = 0;
};
