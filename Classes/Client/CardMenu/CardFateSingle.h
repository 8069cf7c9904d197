#pragma once

#include <string>

#include "Client/CardMenu/CardFateData.h"
#include "Client/CommonUI/SmallHead.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardEquipPage;

// One fate line in the team page's fate list: its name and bonus text and
// up to four partner heads. Inside the team page each partner is dimmed
// while absent, and the text is green once all are present, else red.
class CardFateSingle : public engine::Sprite,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kPartners = 4;
    static constexpr float kHeadScale = 1.4f;
    // Partners in the team count only from this star up.
    static constexpr int kTeamPartnerStar = 5;

    static CardFateSingle* create();
    // The layout "CardFateSingle".
    static CardFateSingle* Load();

    void setCardFateSingle(const CardFateData& line);

    engine::LabelBMFont* getName() const { return m_lbmText.get(); }
    engine::LabelTTF* getDesc() const { return m_labDesc.get(); }
    SmallHead* getHead(int position) const { return m_heads[position].get(); }
    engine::Sprite* getPicture(int position) const { return m_sprPic[position].get(); }
    engine::Sprite* getMask(int position) const { return m_sprMask[position].get(); }
    engine::Sprite* getBack(int position) const { return m_sprBack[position].get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    CardFateSingle() = default;

private:
    // The team page this line sits in: row, list, scroll view, page.
    CardEquipPage* page() const;
    void evaluate(const CardFateData& line, CardEquipPage* page);

    engine::RefPtr<engine::LabelBMFont> m_lbmText;
    engine::RefPtr<engine::LabelTTF> m_labDesc;
    engine::RefPtr<engine::Sprite> m_sprBack[kPartners];
    engine::RefPtr<engine::Sprite> m_sprPic[kPartners];
    engine::RefPtr<engine::Sprite> m_sprMask[kPartners];
    engine::RefPtr<engine::Sprite> m_sprFrame[kPartners];
    engine::RefPtr<SmallHead> m_heads[kPartners];
};

class CardFateSingleLoader : public engine::NodeLoaderFor<CardFateSingle, engine::SpriteLoader> {
public:
    static CardFateSingleLoader* loader() { return engine::create<CardFateSingleLoader>(); }
};
