#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

namespace engine {
class NodeLoader;
}

// The developers' harness that opens any layout file over a header
// ("TestHeaderLayer") whose burst turns and whose title names the file.
// Nothing in the game opens it.
class testScene : public engine::Layer, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr const char* kHeaderClass = "TestHeaderLayer";
    static constexpr float kBurstTurnSeconds = 20;
    static constexpr float kPushFadeSeconds = 0.5f;

    static testScene* create();
    // Reads the layout (with the loader under its name, when given) and
    // pushes it in a new scene, faded through black.
    static void openTest(const char* layoutFile, const char* loaderName, engine::NodeLoader* loader);

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    engine::Sprite* getBurstSprite() const { return m_mBurstSprite.get(); }
    engine::LabelTTF* getTitleLabel() const { return m_mTestTitleLabelTTF.get(); }

protected:
    testScene() = default;

private:
    engine::RefPtr<engine::Sprite> m_mBurstSprite;
    engine::RefPtr<engine::LabelTTF> m_mTestTitleLabelTTF;
};

class testSceneLoader : public engine::NodeLoaderFor<testScene, engine::LayerLoader> {
public:
    static testSceneLoader* loader() { return engine::create<testSceneLoader>(); }
};
