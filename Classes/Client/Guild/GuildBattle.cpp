/*
 * Runs the guild-battle map, which has one button per scene and draws from two records.
 * updateGuildBattle paints owners, states and the multiplier marker from m_state, while
 * updateCrystalState asks the server for waiting crystals and keeps them in m_crystals. Both
 * decide whether a scene's button is enabled, so a change to one must respect the other. A tap
 * goes to onEnterScene, which collects waiting crystals or else opens the scene's popup. Scene ids
 * count from 1, the widget arrays from 0.
 */
#include "Client/Guild/GuildBattle.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameAnimationManager.h"
#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/CrystalStateNode.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleInfo.h"
#include "Client/Guild/GuildBattleScene.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/TolerantFormat.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Scene.h"

using engine::Node;
using engine::Point;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildBattle";
constexpr const char* kGuildService = "guildService.asmx";
constexpr const char* kCollectSound = "soundeff/soundeff_0009.mp3";
constexpr const char* kFont = "font/gameFont.fnt";
constexpr float kMarkerLabelScale = 2;
constexpr float kGainScale = 1.5f;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A missing frame gives an empty sprite instead of null, so callers place and add the result
// without a check.
engine::Sprite* framed(const char* picture) {
    engine::SpriteFrame* frame = findFrame(picture);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

std::string numbered(const char* pattern, int n) {
    return tolerantFormat(pattern, n);
}

}  // namespace

const Point GuildBattle::kBubbleOffset(0, 20);
const Point GuildBattle::kMarkerOffset(0, 30);
const Point GuildBattle::kPopupPosition(480, 320);
engine::WeakRef<GuildBattle> GuildBattle::s_ins;

GuildBattle* GuildBattle::create() {
    return engine::create<GuildBattle>();
}

engine::Scene* GuildBattle::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layout can't be read, the caller still gets a scene, only without the map.
    if (GuildBattle* map = Load()) scene->addChild(map, 0, kTag);
    return scene;
}

GuildBattle* GuildBattle::Load() {
    engine::registerClass<GuildBattle, engine::LayerLoader>("GuildBattle");
    GuildBattle* map = engine::LayoutReader::read<GuildBattle>("GuildBattle");
    // The map read last takes the place of the former one; a failed read leaves s_ins as it was.
    if (map) s_ins.reset(map);
    return map;
}

bool GuildBattle::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlDouble1", m_bmlDouble1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlDouble2", m_bmlDouble2);
    for (int i = 0; i < kScenes; ++i) {
        // The layout's names count from 1: "scene3" is bound to m_scene[2].
        ENGINE_BIND_MEMBER(kSource, memberName, node, numbered("scene%d", i + 1).c_str(), m_scene[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, numbered("bmlBpLeft%d", i + 1).c_str(), m_bmlBpLeft[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, numbered("spState%d", i + 1).c_str(), m_spState[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, numbered("labName%d", i + 1).c_str(), m_labName[i]);
    }
    return false;
}

engine::Selector<engine::Ref*> GuildBattle::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &GuildBattle::onClose);
    if (selectorName == "onEnterScene") return engine::selector(this, &GuildBattle::onEnterScene);
    if (selectorName == "onHelp") return engine::selector(this, &GuildBattle::onHelp);
    if (selectorName == "onGuildBattleInfo") return engine::selector(this, &GuildBattle::onGuildBattleInfo);
    return {};
}

// Builds the parts added in code: the rules notice, a crystal bubble per scene and the multiplier
// marker. It needs the layout's members bound already, because the bubbles take their places from
// the labels.
void GuildBattle::onNodeLoaded(Node*, engine::NodeLoader*) {
    m_rules = OperationNotice::Load();
    if (m_rules) {
        const engine::Size& size = getContentSize();
        m_rules->setPosition(size.width / 2, size.height / 2);
        addChild(m_rules.get());
        // Starts closed; onHelpResult opens it once there is text to show.
        m_rules->setNoticeClose(true);
    }
    for (int i = 0; i < kScenes; ++i) {
        // Without its label a scene gets no bubble, which is why users of m_bubble check for null.
        if (!m_bmlBpLeft[i]) continue;
        engine::Sprite* bubble = framed(kBubbleFrame);
        bubble->setPosition(m_bmlBpLeft[i]->getPosition() + kBubbleOffset);
        bubble->setScale(kBubbleScale);
        engine::Sprite* crystal = framed(kCrystalFrame);
        const engine::Size& size = bubble->getContentSize();
        // The crystal is a child of the bubble, so this is in the bubble's own coordinates: a
        // bubble of 60 by 40 puts it at (30, 40). Showing or hiding the bubble takes the crystal
        // along.
        crystal->setPosition(Point(size.width / 2, size.height / 2) + kBubbleOffset);
        crystal->setScale(kCrystalScale);
        bubble->addChild(crystal);
        bubble->setVisible(false);
        addChild(bubble);
        m_bubble[i] = bubble;
        m_bmlBpLeft[i]->setVisible(false);
    }
    m_marker = framed(kMarkerFrame);
    m_marker->setScale(kMarkerScale);
    m_marker->setVisible(false);
    m_markerLabel = engine::LabelBMFont::create("x2", kFont);
    if (m_markerLabel) {
        const engine::Size& size = m_marker->getContentSize();
        m_markerLabel->setScale(kMarkerLabelScale);
        m_markerLabel->setPosition(size.width / 2, size.height / 2);
        m_marker->addChild(m_markerLabel.get());
    }
    // Added after the bubbles, so at equal z order it is drawn over them.
    addChild(m_marker.get());
}

void GuildBattle::onEnter() {
    engine::Layer::onEnter();
    // Asked on every entry, so the crystals are also brought up to date when the player comes back
    // from a scene pushed over the map.
    updateCrystalState();
}

// ---- Drawing the state ----

// The key "sceneName%d" filled with the scene.
std::string GuildBattle::sceneName(int scene) {
    return GameRes::resGetUIMessage(numbered("sceneName%d", scene), true);
}

void GuildBattle::updateGuildBattle() {
    if (!m_state) return;
    // Hidden first, because showDoubleScenes only ever shows it: when no scene is multiplied any
    // more, the old marker must go.
    if (m_marker) m_marker->setVisible(false);
    showDoubleScenes();
    for (const auto& [id, scene] : m_state->m_scenes) {
        if (scene && id >= 1 && id <= kScenes) showScene(*scene);
    }
}

void GuildBattle::showDoubleScenes() {
    const int current = m_state->m_currentDoubleScene;
    // An id of -1 means no scene is multiplied at present; the text becomes dashes and the marker
    // stays hidden.
    if (current == -1) {
        if (m_bmlDouble1) m_bmlDouble1->setString("----------");
    } else {
        const int factor = m_state->m_doubleHour == kCurrentFiveFoldHour ? 5 : 2;
        if (m_bmlDouble1) m_bmlDouble1->setString(tolerantFormat("%s x%d", sceneName(current), factor));
        m_marker->setVisible(true);
        if (m_markerLabel) m_markerLabel->setString(tolerantFormat("x%d", factor));
        if (current >= 1 && current <= kScenes && m_scene[current - 1])
            m_marker->setPosition(m_scene[current - 1]->getPosition() - kMarkerOffset);
    }
    const int next = m_state->m_nextDoubleScene;
    if (!m_bmlDouble2) return;
    if (next == -1) {
        m_bmlDouble2->setString("NEXT:----------");
        return;
    }
    // Tests the same m_doubleHour as the current scene does, but against its own constant, so the
    // two factors are chosen separately.
    const int factor = m_state->m_doubleHour == kNextFiveFoldHour ? 5 : 2;
    m_bmlDouble2->setString(tolerantFormat("NEXT:%s x%d", sceneName(next), factor));
}

void GuildBattle::showScene(const GuildBattleSceneData& scene) {
    // The scene's m_sceneId must lie between 1 and kScenes, as it indexes the arrays without a
    // further check. updateGuildBattle tests the map key, so key and m_sceneId have to agree.
    const int i = scene.m_sceneId - 1;
    std::shared_ptr<ClientLogic> logic = DC();
    const int playerGuild = logic ? logic->getGuildId() : -1;
    if (m_spState[i]) {
        // With no enemy points the icon tells only whether the scene is owned, and an unowned one
        // shows no icon. Otherwise it depends on whether the player's guild still has points left
        // among the scene's guilds.
        if (scene.getEnemyBP() == 0) {
            m_spState[i]->setVisible(scene.m_ownerGuild != -1);
            if (scene.m_ownerGuild != -1) PopupSupport::showFrame(m_spState[i].get(), kOwnedFrame);
        } else {
            bool defending = false;
            for (const auto& [id, guild] : scene.m_guilds)
                defending =
                    defending || (guild && guild->m_guildId == playerGuild && guild->m_battlePointLeft > 0);
            m_spState[i]->setVisible(true);
            PopupSupport::showFrame(m_spState[i].get(), defending ? kDefendingFrame : kAttackedFrame);
        }
    }
    // Under one second left counts as over. Such a scene stays enabled only while crystals wait in
    // it, and then it goes on to the usual texts; without crystals it is disabled and named as
    // empty.
    if (scene.m_timeLeftS < 1) {
        auto found = m_crystals.find(scene.m_sceneId);
        const bool waiting = found != m_crystals.end() && found->second && found->second->m_crystal > 0;
        if (m_scene[i]) m_scene[i]->setEnabled(waiting);
        if (!waiting) {
            if (m_labName[i]) m_labName[i]->setString(uiText("GBEmpty"));
            return;
        }
    }
    if (m_bmlBpLeft[i]) m_bmlBpLeft[i]->setString(std::to_string(scene.m_battlePointLeft));
    if (m_labName[i])
        m_labName[i]->setString(scene.m_ownerGuild == -1 ? uiText("GBNature") : scene.m_ownerGuildName);
}

// ---- Crystals ----

void GuildBattle::updateCrystalState() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "getCtystalState")
        .field("uid", logic->getUserId())
        .send(this, &GuildBattle::updateCrystalStateResult);
}

void GuildBattle::updateCrystalStateResult(WebAnswer& answer) {
    if (answer.failed()) engine::log("getCtystalState failed");
    // A failure is only logged above; this check decides whether to go on. Without a readable
    // answer or a root element the crystals known so far are kept.
    if (!answer.readable()) return;
    TiXmlDocument doc;
    const TiXmlElement* root = GuildDocument::nestedRoot(answer, doc);
    if (!root) return;
    m_crystals.clear();
    for (const TiXmlElement* child = root->FirstChildElement("CrystalBpState"); child;
         child = child->NextSiblingElement("CrystalBpState")) {
        auto node = std::make_shared<CrystalStateNode>();
        const int id = node->load(child);
        // Entries whose load gives -1 are dropped, so they never become a key.
        if (id == -1) continue;
        // Stored before the range check: an id beyond kScenes is remembered but touches no widget,
        // and onEnterScene tests the range again.
        m_crystals[id] = node;
        if (node->m_crystal <= 0 || id < 1 || id > kScenes) continue;
        if (m_bubble[id - 1]) m_bubble[id - 1]->setVisible(true);
        // showScene may have disabled a finished scene before this list came in, so waiting
        // crystals enable it again.
        if (m_scene[id - 1]) m_scene[id - 1]->setEnabled(true);
    }
}

// The crystals count once the server took the collection: a request that
// never arrived would show crystals the player does not have, and the map
// lists them again the next time it shows.
void GuildBattle::getCrystal(int scene, int count) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "getCtystal")
        .field("uid", logic->getUserId())
        .field("scene", scene)
        .send(this, [count](WebAnswer& answer) {
            if (answer.failed()) {
                engine::log("getCtystal failed: %d crystals not credited", count);
                return;
            }
            // Fetched anew, because the answer comes later and the logic or the role may be gone
            // by then.
            std::shared_ptr<ClientLogic> logic = DC();
            std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
            if (role) role->m_crystal = saturatedAdd(role->m_crystal, count);
        });
}

// Expects a scene between 1 and kScenes, which onEnterScene has checked. The crystals are the
// record inside m_crystals, so changing them here changes what the next tap does.
void GuildBattle::collect(int scene, CrystalStateNode& crystals) {
    // Taken before the record is set to zero below, as both the request and the "+" label need the
    // number.
    const int count = crystals.m_crystal;
    getCrystal(scene, count);
    if (m_state) {
        auto record = m_state->m_scenes.find(scene);
        // A finished scene offered nothing but its crystals, so its button goes off, as showScene
        // would decide too. A running one stays enabled so that it can still be opened.
        if (record != m_state->m_scenes.end() && record->second && record->second->m_timeLeftS < 1 &&
            m_scene[scene - 1])
            m_scene[scene - 1]->setEnabled(false);
    }
    engine::Sprite* bubble = m_bubble[scene - 1].get();
    if (bubble) bubble->setVisible(false);
    Node* group = Node::create();
    // The group draws nothing itself; without cascading, the fade run on it would not reach the
    // icon and the label.
    group->setCascadeOpacityEnabled(true);
    group->setPosition(bubble ? bubble->getPosition() : Point());
    engine::Sprite* icon = framed(kCrystalFrame);
    // The icon ends 10 left of the group's origin and the label starts 10 right of it, so the gap
    // stays 20 however many digits the number has.
    icon->setAnchorPoint(Point(1, 0.5f));
    icon->setPosition(-10, 0);
    group->addChild(icon);
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(tolerantFormat("+%d", count), kFont)) {
        label->setScale(kGainScale);
        label->setAnchorPoint(Point(0, 0.5f));
        label->setPosition(10, 0);
        group->addChild(label);
    }
    addChild(group);
    engine::Audio::getInstance()->playEffect(kCollectSound);
    GameAnimationManager& manager = GameAnimationManager::getInstance();
    // Rises first, then moves on while fading. The group is handed to the callback last, so it
    // isn't removed while still visible.
    group->runAction(engine::Sequence::create(
        engine::MoveBy::create(kRiseSeconds, Point(0, kRise)),
        engine::Spawn::create(engine::MoveBy::create(kFadeSeconds, Point(0, kFadeRise)),
                              engine::FadeOut::create(kFadeSeconds)),
        engine::CallFuncND::create(&manager, &GameAnimationManager::removeChildCallBack,
                                   static_cast<void*>(group))));
    // Set at once, without waiting for the answer: a second tap then opens the popup instead of
    // sending another collection. If the request fails, the record stays at zero until the next
    // crystal list.
    crystals.m_crystal = 0;
}

// ---- Buttons ----

void GuildBattle::onClose(engine::Ref*) {
    engine::Director::getInstance()->popScene();
}

void GuildBattle::onEnterScene(engine::Ref* sender) {
    PopupSupport::playButtonSound();
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    // The button's tag carries the scene id.
    const int id = button->getTag();
    auto found = m_crystals.find(id);
    // One button does two things. With 12 crystals waiting in scene 3, the first tap collects them
    // and the next opens the popup of scene 3. An id out of range never reaches collect, which
    // would index outside the arrays.
    if (found == m_crystals.end() || !found->second || found->second->m_crystal <= 0 || id < 1 ||
        id > kScenes) {
        if (GuildBattleScene* popup = GuildBattleScene::Load(id)) {
            popup->setPosition(kPopupPosition);
            addChild(popup);
        }
        return;
    }
    collect(id, *found->second);
}

void GuildBattle::onHelp(engine::Ref*) {
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "GetGBNotice")
        .overlayOnRunningScene()
        .send(this, &GuildBattle::onHelpResult);
}

void GuildBattle::onHelpResult(WebAnswer& answer) {
    // The notice is missing if its layout could not be read, and then the answer has nowhere to
    // go.
    if (!answer.readable() || !m_rules) return;
    m_rules->SetNotice(answer.document(), uiText("Rule"));
    // Opened only after the text is set, so the player doesn't see an empty or earlier notice.
    m_rules->setNoticeClose(false);
}

void GuildBattle::onGuildBattleInfo(engine::Ref*) {
    if (GuildBattleInfo* popup = GuildBattleInfo::Load()) {
        popup->setPosition(kPopupPosition);
        addChild(popup);
    }
}
