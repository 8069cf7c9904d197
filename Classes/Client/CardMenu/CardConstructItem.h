#pragma once

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class CreatureCard;

// One creature of the construct list: its head, name, the fragments it
// needs and the player owns (its own and the universal ones), and the
// build button, disabled while too few are owned.
class CardConstructItem : public engine::Sprite,
                          public engine::SelectorResolver,
                          public engine::MemberAssigner,
                          public engine::NodeLoadedListener {
public:
    static constexpr engine::Color3B kShortColour{255, 48, 0};
    static constexpr engine::Color3B kEnoughColour{18, 255, 0};
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static CardConstructItem* create();
    // Reads the layout "CardConstructItem".
    static CardConstructItem* Load();
    // The universal fragment of a rank tab: 2001 four-star, 3001 five-star.
    static int universalFragment(int rankTab);

    void setCardConstructItem(int creatureId, const std::string& picture, const std::string& name,
                              int fragment, int need, int rankTab);
    // The build button lies wholly inside the scroll view's visible height.
    bool isBtnInside() const;
    CreatureCard* createTemporaryCreCard();

    int getCreatureId() const { return m_creatureId; }
    engine::ControlButton* getBuildButton() const { return m_btnConstruct.get(); }
    engine::ControlButton* getPictureButton() const { return m_btnPic.get(); }
    engine::LabelBMFont* getLabel(const std::string& name) const;

    void onConstruct(engine::Ref* sender);
    void onShowCardInfo(engine::Ref* sender);

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    CardConstructItem() = default;

private:
    engine::RefPtr<engine::Sprite> m_sprBack;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::ControlButton> m_btnPic;
    engine::RefPtr<engine::ControlButton> m_btnConstruct;
    std::map<std::string, engine::RefPtr<engine::LabelBMFont>> m_labels;
    engine::RefPtr<CreatureCard> m_card;

    int m_creatureId = 0;
    int m_rankTab = 0;
};
