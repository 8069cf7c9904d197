/*
 * Opens a layout file in a scene of its own. openTest registers the loaders, has the reader build
 * the node graph with a testScene as owner, writes the file name into the title and pushes the
 * result. A layout may lack the members that assignMember binds, so the title and the burst are
 * checked for null before use.
 */
#include "Client/testScene.h"

#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionFade.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"

namespace {
constexpr const char* kSource = "Classes/Client/testScene";
}  // namespace

testScene* testScene::create() {
    return engine::create<testScene>();
}

void testScene::openTest(const char* layoutFile, const char* loaderName, engine::NodeLoader* loader) {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader(kHeaderClass, testSceneLoader::loader());
    if (loader && loaderName) library->registerNodeLoader(loaderName, loader);
    // A null layoutFile still registers the loaders; the reading and the push are skipped.
    if (!layoutFile) return;
    // The layer the layout's owner bindings go to, when its root is no
    // header of its own.
    engine::RefPtr<testScene> owner(create());
    engine::LayoutReader* reader = engine::LayoutReader::create();
    engine::Node* node = reader->readNodeGraphFromFile(layoutFile, owner.get());
    if (!node) return;
    // A root that is a testScene carries the title itself; for another root the owner's label is
    // used.
    testScene* header = dynamic_cast<testScene*>(node);
    if (!header) header = owner.get();
    if (header->m_mTestTitleLabelTTF) header->m_mTestTitleLabelTTF->setString(layoutFile);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node);
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(kPushFadeSeconds, scene));
}

bool testScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "mBurstSprite", m_mBurstSprite);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "mTestTitleLabelTTF", m_mTestTitleLabelTTF);
    return false;
}

void testScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // A whole turn in 20 seconds is 18 degrees a second; it ends where it began, so it repeats
    // without a jump.
    if (m_mBurstSprite)
        m_mBurstSprite->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kBurstTurnSeconds, 360)));
}
