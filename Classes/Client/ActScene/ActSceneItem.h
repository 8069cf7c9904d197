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
#include "platform/text/LabelTTF.h"

class ActSceneData;

// One row of the event boss's damage ranking: the player's portrait, name,
// damage, rank and runestones. The map's own fixed row is one too.
class ActSceneItem : public engine::Sprite,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    // The background of the list rows; the map's own row keeps its layout's.
    static constexpr const char* kListBack = "pt_patactiaol.png";

    static ActSceneItem* create();
    // Reads the layout "ActSceneItem"; the event map registers its loader.
    static ActSceneItem* Load();

    void setActSceneItem(const ActSceneData& entry);

    engine::LabelTTF* getNameLabel() const { return m_labName.get(); }
    engine::LabelBMFont* getDamageLabel() const { return m_lbmDamage.get(); }
    engine::LabelBMFont* getRankLabel() const { return m_lbmRank.get(); }
    engine::LabelBMFont* getRunestoneLabel() const { return m_lbmRunestoneNum.get(); }
    engine::Sprite* getBack() const { return m_sprBack.get(); }
    engine::Sprite* getPortrait() const { return m_sprPic.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    ActSceneItem() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelBMFont> m_lbmDamage;
    engine::RefPtr<engine::LabelBMFont> m_lbmRank;
    engine::RefPtr<engine::LabelBMFont> m_lbmRunestoneNum;
    engine::RefPtr<engine::Sprite> m_sprBack;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprRunestone;
};

class ActSceneItemLoader : public engine::NodeLoaderFor<ActSceneItem, engine::SpriteLoader> {
public:
    static ActSceneItemLoader* loader() { return engine::create<ActSceneItemLoader>(); }
};
