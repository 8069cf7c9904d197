#include "Client/Guild/GuildCenter.h"

#include <tinyxml.h>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/GuildBattle.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

namespace {
constexpr const char* kSource = "Classes/Client/Guild/GuildCenter";
}  // namespace

GuildCenter* GuildCenter::create() {
    return engine::create<GuildCenter>();
}

GuildCenter* GuildCenter::Load(GuildFrame* frame) {
    engine::registerClass<GuildCenter, engine::SpriteLoader>("GuildCenter");
    GuildCenter* page = engine::LayoutReader::read<GuildCenter>("GuildCenter");
    if (page) page->m_frame.reset(frame);
    return page;
}

bool GuildCenter::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlNTitle", m_bmlNTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGuildText", m_labGuildText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlGuildBattle", m_bmlGuildBattle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGuildBattle", m_btnGuildBattle);
    return false;
}

engine::Selector<engine::Ref*> GuildCenter::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onGuildBattle") return engine::selector(this, &GuildCenter::onGuildBattle);
    return {};
}

void GuildCenter::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_btnGuildBattle) m_btnGuildBattle->setTouchPriority(kControlPriority);
    if (m_bmlNTitle) m_bmlNTitle->setString(GameRes::resGetUIMessage("GuildNotice", true));
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_labGuildText) m_labGuildText->setString(logic ? logic->getGuildNotice() : "");
}

void GuildCenter::onGuildBattle(engine::Ref*) {
    WebRequest(WebRequest::Host::Game, "guildService.asmx", "getGuildBattleState")
        .overlayOnRunningScene()
        .send(this, &GuildCenter::onGetGuildBattleStateResult);
    PopupSupport::playButtonSound();
}

void GuildCenter::onGetGuildBattleStateResult(WebAnswer& answer) {
    if (!answer.readable() || !answer.hasRootText()) return;
    answer.closeOverlay(true);
    engine::Scene* scene = GuildBattle::scene();
    auto* map = dynamic_cast<GuildBattle*>(scene->getChildByTag(GuildBattle::kTag));
    TiXmlDocument doc;
    if (map) {
        if (const TiXmlElement* root = GuildDocument::nestedRoot(answer, doc)) {
            map->getState()->load(root);
            map->updateGuildBattle();
        }
    }
    engine::Director::getInstance()->pushScene(scene);
}
