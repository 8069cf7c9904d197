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

// One glory title of the glory popup, from the layout "PvPGlorySingle": the
// title, the glory it needs, and a mark for a reached title.
class PvPGlorySingle : public engine::Sprite,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    static constexpr engine::Color3B kLockedColour{255, 40, 0};

    static PvPGlorySingle* create();
    // Reads the layout "PvPGlorySingle"; PvPScene::Load registers its loader.
    static PvPGlorySingle* Load();

    void SetTitle(const std::string& text);
    void SetGlory(int points);
    // A title not reached yet: no mark, both labels red.
    void SetLock(bool lock);

    engine::LabelBMFont* getTitleLabel() const { return m_gloryTitle_LBBM.get(); }
    engine::LabelBMFont* getGloryLabel() const { return m_glory1_LBBM.get(); }
    engine::Sprite* getMark() const { return m_glory1_SPR.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    PvPGlorySingle() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_gloryTitle_LBBM;
    engine::RefPtr<engine::LabelBMFont> m_glory1_LBBM;
    engine::RefPtr<engine::Sprite> m_glory1_SPR;
};

class PvPGlorySingleLoader : public engine::NodeLoaderFor<PvPGlorySingle, engine::SpriteLoader> {
public:
    static PvPGlorySingleLoader* loader() { return engine::create<PvPGlorySingleLoader>(); }
};
