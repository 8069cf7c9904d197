#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardConstructView;
class CardInfo;
class CardMenuScene;
class WebAnswer;

namespace engine {
class Scene;
}

// The card construction, a scene of its own over the card menu: every
// creature that fragments can build into a four-star (tab 1) or five-star
// (tab 2) card, one row each with the needed and owned fragments and a
// build button.
class CardConstructPage : public engine::Layer,
                          public engine::SelectorResolver,
                          public engine::MemberAssigner,
                          public engine::NodeLoadedListener {
public:
    static constexpr int kFourStars = 1;
    static constexpr int kFiveStars = 2;
    static constexpr int kScrollPriority = 11;
    static constexpr int kBaseCards = 50;
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static CardConstructPage* create();
    ~CardConstructPage() override;
    // Registers the page's classes and reads the layout "CardConstruct".
    static CardConstructPage* Load();
    // A new scene holding the page, which holds its card menu for its whole
    // life; the card menu pushes it.
    static engine::Scene* scene(CardMenuScene* owner);

    void updateConstruct();
    void updateMoney();
    void onCardConstruct(int creatureId, int rankTab);
    void onCardConstructResult(WebAnswer& answer);

    CardMenuScene* getOwner() const { return m_owner.get(); }
    int getRankTab() const { return m_rankTab; }
    bool isRequestOut() const { return m_requestOut; }
    CardConstructView* getView() const;
    engine::ScrollView* getScrollView() const { return m_cardConstructView.get(); }
    CardInfo* getCardInfo() const { return m_cardInfo.get(); }
    engine::MenuItem* getRankItem(int tab) const { return tab == kFourStars ? m_rank4.get() : m_rank5.get(); }
    engine::LabelBMFont* getRankCaption(int tab) const {
        return tab == kFourStars ? m_rankCaption4.get() : m_rankCaption5.get();
    }

    // Back to the card menu's previous tab, and the scene popped.
    void onClose(engine::Ref* sender);
    void onSelectRank(engine::Ref* sender);

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void keyBackClicked() override;

protected:
    CardConstructPage() = default;

private:
    engine::RefPtr<CardMenuScene> m_owner;
    engine::RefPtr<CardInfo> m_cardInfo;
    int m_rankTab = kFourStars;
    bool m_requestOut = false;

    engine::RefPtr<engine::ScrollView> m_cardConstructView;
    engine::RefPtr<engine::MenuItem> m_rank4;
    engine::RefPtr<engine::MenuItem> m_rank5;
    engine::RefPtr<engine::LabelBMFont> m_rankCaption4;
    engine::RefPtr<engine::LabelBMFont> m_rankCaption5;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelTTF> m_labEnergy;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
};
