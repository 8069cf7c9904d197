#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

struct AvengeInformData;

// One row of the informs tab, from the layout "AvengeInformItem": the
// inform's headline and a check button that opens the records screen's
// detail popup on it.
class AvengeInformItem : public engine::Sprite,
                         public engine::MemberAssigner,
                         public engine::SelectorResolver,
                         public engine::NodeLoadedListener {
public:
    static AvengeInformItem* create();
    // Reads the layout "AvengeInformItem"; its loader is registered by
    // Avenge::Load().
    static AvengeInformItem* Load();

    void setAvengeInformItem(const std::shared_ptr<const AvengeInformData>& inform);

    const std::shared_ptr<const AvengeInformData>& getInform() const { return m_inform; }
    engine::LabelTTF* getTheme() const { return m_labTheme.get(); }
    engine::LabelBMFont* getCheckCaption() const { return m_lbbmCheck.get(); }
    engine::ControlButton* getCheckButton() const { return m_btnCheck.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Shows the inform in the popup of the records screen, when that is the
    // running screen.
    void onCheck(engine::Ref* sender);

protected:
    AvengeInformItem() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labTheme;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCheck;
    engine::RefPtr<engine::ControlButton> m_btnCheck;

    std::shared_ptr<const AvengeInformData> m_inform;
};

class AvengeInformItemLoader : public engine::NodeLoaderFor<AvengeInformItem, engine::SpriteLoader> {
public:
    static AvengeInformItemLoader* loader() { return engine::create<AvengeInformItemLoader>(); }
};
