/*
 * Declares a ranking row that is both a sprite and the target its layout binds nodes to. A row
 * comes from Load(), which needs the loader class below to be registered, and is then filled
 * through setSpirePreItem(). The getters only expose the bound nodes.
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
#include "platform/text/LabelTTF.h"

class SpirePreData;

// One row of the spire's rankings: portrait, name, the two ranks and, in
// the current period's list, the coupons the place earns.
class SpirePreItem : public engine::Sprite,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    // SpirePreScene also keeps these two values as the tag of its switch button, so they must stay
    // distinct and match the tag its layout starts with.
    static constexpr int kCurrent = 1;
    static constexpr int kPrevious = 2;
    static constexpr const char* kCurrentBack = "pt_patactiaor.png";
    static constexpr const char* kPreviousBack = "pt_patactiaol.png";

    static SpirePreItem* create();
    // Reads the layout "SpirePreItem"; the entry screen registers its loader.
    static SpirePreItem* Load();

    // type: kCurrent or kPrevious.
    void setSpirePreItem(int type, const SpirePreData& entry);

    // This getter and those below return borrowed pointers, null as long as the layout has bound
    // no such node.
    engine::LabelTTF* getNameLabel() const { return m_labName.get(); }
    engine::LabelBMFont* getRank1Label() const { return m_lbbmRank1.get(); }
    engine::LabelBMFont* getRank2Label() const { return m_lbbmRank2.get(); }
    engine::LabelBMFont* getAwardLabel() const { return m_lbbmAwardSpire.get(); }
    engine::Sprite* getBack() const { return m_sprBack.get(); }
    engine::Sprite* getPortrait() const { return m_sprPic.get(); }
    engine::Sprite* getAwardIcon() const { return m_sprAwardSpire.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    // Protected, so outside code gets its rows through create() or Load().
    SpirePreItem() = default;

private:
    // Counted references: a bound node stays alive at least as long as the row refers to it.
    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelBMFont> m_lbbmRank1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmRank2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAwardSpire;
    engine::RefPtr<engine::Sprite> m_sprBack;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprAwardSpire;
};

// Connects the layout reader to SpirePreItem; SpirePreScene::load() registers it under
// "SpirePreItem".
class SpirePreItemLoader : public engine::NodeLoaderFor<SpirePreItem, engine::SpriteLoader> {
public:
    static SpirePreItemLoader* loader() { return engine::create<SpirePreItemLoader>(); }
};
