/*
 * Lays out the state of a page that raises one card's stars and lets a layout file supply its
 * widgets. The three layout interfaces bind sprites and labels by member name, find button
 * handlers by selector name and hear when a node has loaded. A tapped card comes in through
 * cardBeTouched as a CreatureCard, and the server's reply comes back through onCardEvolveResult as
 * a WebAnswer. The page holds its widgets and the target through RefPtr, but the menu scene that
 * owns it through a weak reference.
 */
#pragma once

#include <list>
#include <memory>
#include <string>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardEvolveMaterials.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class CardData;
class CardMenuScene;
class EV_UpdateDiamend;
class WebAnswer;

// The evolve page of the card menu: one target card, the materials and gold
// its next half star needs by the evolve table with what the player has,
// and its attack, HP and level cap before and after. evolveCard asks the
// game server to evolve it; the server takes the materials.
class CardEvolvePage : public engine::Layer,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    // Sizes m_materials, so valid material indices run from 0 to 5.
    static constexpr int kMaterials = 6;
    // Stars are counted in halves: ten half stars spread over the five star sprites make two per
    // sprite, so 7 half stars would be three full stars and one half.
    static constexpr int kMaxHalfStars = 10;
    static constexpr int kMaxLevel = 50;
    static constexpr int kEvolveAnimation = 12023;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kDoneSound = "soundeff/soundeff_0015.mp3";

    static CardEvolvePage* create();
    // Registers its classes and reads the layout "CardEvolve".
    static CardEvolvePage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    bool cardBeTouched(CreatureCard* card);
    void cardBeTouchedOk();
    void refreshCardBeTouchedOK();
    void setCardEvolveResultVisible(bool visible);
    void unLoadCard();
    void removeChildCallBack(engine::Node* node, void* sprite);
    void onUpdateDiamend(EV_UpdateDiamend* event);
    void onCardEvolve(engine::Ref* sender);
    void onCardEvolveResult(WebAnswer& answer);

    CreatureCard* getTarget() const { return m_target.get(); }
    // The index is not checked: i must be 0 to kMaterials - 1. The result is null while that slot
    // has no widget bound.
    CardEvolveMaterials* getMaterial(int i) const { return m_materials[i].get(); }
    // Returns a reference to the page's own list, so a caller sees later changes and must not keep
    // it beyond the page's life.
    const std::list<std::shared_ptr<CardData>>& getMaterialCards() const { return m_materialCards; }
    engine::ControlButton* getEvolveButton() const { return m_btnEvolve.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbbmLv.get(); }
    engine::LabelBMFont* getLevelToLabel() const { return m_lbbmLvTo.get(); }
    engine::LabelBMFont* getAttackLabel() const { return m_lbbmAttack.get(); }
    engine::LabelBMFont* getAttackToLabel() const { return m_lbbmAttackTo.get(); }
    engine::LabelBMFont* getHealthLabel() const { return m_lbbmHealth.get(); }
    engine::LabelBMFont* getHealthToLabel() const { return m_lbbmHealthTo.get(); }
    engine::LabelBMFont* getCostLabel() const { return m_lbbmCost.get(); }
    // Takes 0 to 4, one index per star sprite and not per half star, with no range check.
    engine::Sprite* getStar(int i) const { return m_stars[i].get(); }

    void onEnter() override;
    void onExit() override;
    ~CardEvolvePage() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    // Protected, so other code gets a page through create or Load and not by declaring one on the
    // stack.
    CardEvolvePage() = default;

private:
    // Both helpers take the shared card record and not a widget, so they can work from data alone.
    void preview(const std::shared_ptr<CardData>& record);
    void place(const std::shared_ptr<CardData>& record);
    void listen(bool install);

    engine::RefPtr<engine::Sprite> m_sprCardEvolveTar;
    engine::RefPtr<CardEvolveMaterials> m_materials[kMaterials];
    // Backs and stars are parallel arrays: index i in both belongs to the same star position.
    engine::RefPtr<engine::Sprite> m_starBacks[5];
    engine::RefPtr<engine::Sprite> m_stars[5];
    engine::RefPtr<engine::LabelBMFont> m_lbbmAttack;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAttackTo;
    engine::RefPtr<engine::LabelBMFont> m_lbbmHealth;
    engine::RefPtr<engine::LabelBMFont> m_lbbmHealthTo;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLvTo;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCost;
    engine::RefPtr<engine::Sprite> m_sprCoin;
    engine::RefPtr<engine::LabelBMFont> m_captions[4];
    engine::RefPtr<engine::Sprite> m_arrows[3];
    engine::RefPtr<engine::ControlButton> m_btnEvolve;
    engine::RefPtr<engine::LabelBMFont> m_lbbmEvolve;

    // Weak, because the scene holds the page; a counted reference back would form a cycle that
    // keeps both alive.
    engine::WeakRef<CardMenuScene> m_owner;
    engine::RefPtr<CreatureCard> m_target;
    // The flags start false, so a new page has no tap, listener or request on record.
    bool m_targetTapped = false;
    std::list<std::shared_ptr<CardData>> m_materialCards;
    bool m_listening = false;
    bool m_sending = false;
};

class CardEvolvePageLoader : public engine::NodeLoaderFor<CardEvolvePage, engine::LayerLoader> {
public:
    static CardEvolvePageLoader* loader() { return engine::create<CardEvolvePageLoader>(); }
};
