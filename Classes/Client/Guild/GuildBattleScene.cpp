/*
 * Shows one battle scene in a modal popup: its owner, the time left and the other guilds, plus the
 * members of a guild picked by id. The data isn't cached: sceneRecord() looks the scene up in the
 * state owned by the live GuildBattle map, and updateSceneData and selectGuild each rebuild one
 * list from it. Load() has to set the id before the popup enters, because onEnter does the first
 * fill. updateSceneData also redraws the map, and onAttend hands the record to the card menu's
 * attendance page.
 */
#include "Client/Guild/GuildBattleScene.h"

#include <vector>

#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/GBMemberData.h"
#include "Client/Guild/GBMemberSingle.h"
#include "Client/Guild/GBStateBar.h"
#include "Client/Guild/GuildBattle.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/Guild/GuildBattleSingle.h"
#include "Client/TolerantFormat.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildBattleScene";

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Lets callers set a label the layout may not have bound; a null one is skipped.
template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

// Inserted before the first listed one that ranks above it, else appended.
template <class T, class Above>
void insertRanked(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item, Above above) {
    // With the "greater than" tests passed in below, the list runs from lowest to highest and
    // equals keep their order of arrival: with 10 and 30 listed, 20 goes between them and another
    // 30 goes last.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const std::shared_ptr<T>& listed) { return above(*listed, *item); });
    list.insert(at, item);
}

}  // namespace

GuildBattleScene* GuildBattleScene::create() {
    return engine::create<GuildBattleScene>();
}

GuildBattleScene* GuildBattleScene::Load(int sceneId) {
    engine::registerClass<GuildBattleScene, engine::SpriteLoader>("GuildBattleScene");
    // The state bar is a member bound from the layout, so its class has to be registered before
    // the read.
    engine::registerClass<GBStateBar, engine::SpriteLoader>("GBStateBar");
    GuildBattleScene* popup = engine::LayoutReader::read<GuildBattleScene>("GuildBattleScene");
    // Set only after the read, so nothing that runs while the layout loads may depend on the id.
    if (popup) popup->m_sceneId = sceneId;
    return popup;
}

bool GuildBattleScene::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool GuildBattleScene::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "icon", m_icon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "mblBP", m_mblBP);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "mblScene", m_mblScene);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGName", m_labGName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollView", m_scrollView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlAttend", m_bmlAttend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAttend", m_btnAttend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gbStateBar", m_gbStateBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlMemberTitle", m_bmlMemberTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGName2", m_labGName2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewMember", m_scrollViewMember);
    return false;
}

engine::Selector<engine::Ref*> GuildBattleScene::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    if (selectorName == "onAttend") return engine::selector(this, &GuildBattleScene::onAttend);
    if (selectorName == "onClose") return engine::selector(this, &GuildBattleScene::onClose);
    return {};
}

void GuildBattleScene::onNodeLoaded(Node*, engine::NodeLoader*) {
    for (const auto* button : {&m_btnAttend, &m_btnClose}) {
        if (*button) (*button)->setTouchPriority(kControlPriority);
    }
    for (const auto* list : {&m_scrollView, &m_scrollViewMember}) {
        if (*list) (*list)->setTouchPriority(kControlPriority);
    }
    setText(m_bmlAttend, uiText("GBLaunch"));
    setText(m_bmlMemberTitle, uiText("AttendMember"));
}

// Entering again also lets onAttend work once more and brings the shown data up to date.
void GuildBattleScene::onEnter() {
    Touchable<engine::Sprite>::onEnter();
    m_attend = false;
    updateSceneData();
}

// Modal: nothing under the popup takes a touch.
bool GuildBattleScene::onTouchBegan(engine::Touch*) {
    return true;
}

// Looked up anew on each call, since GuildBattleData::load() replaces the records and a stored one
// would go stale. Null when the map is gone or doesn't hold the id, so callers have to check.
std::shared_ptr<GuildBattleSceneData> GuildBattleScene::sceneRecord() const {
    GuildBattle* map = GuildBattle::s_ins.get();
    if (!map || !map->getState()) return nullptr;
    auto found = map->getState()->m_scenes.find(m_sceneId);
    return found == map->getState()->m_scenes.end() ? nullptr : found->second;
}

// Rounds down to whole minutes and leaves out a zero part: 5400 gives 1 hour 30 minutes, 7200 just
// 2 hours, 1500 just 25 minutes. Less than a minute reads as 0 minutes, because the hours are
// tested first.
std::string GuildBattleScene::timeLeftText(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    if (hours == 0) return tolerantFormat("%d%s", minutes, uiText("ActScene14"));
    if (minutes == 0) return tolerantFormat("%d%s", hours, uiText("ActScene13"));
    return tolerantFormat("%d%s%d%s", hours, uiText("ActScene13"), minutes, uiText("ActScene14"));
}

// Expects a bound list whose container the caller has already emptied. Rows stack upward from y 0,
// so the last one is at the top and an ascending ranking shows its highest entry first. No rows
// gives a height of 0.
void GuildBattleScene::fillList(engine::ScrollView* list, const std::vector<Node*>& rows) {
    Node* content = list->getContainer();
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setPosition(rows[i]->getContentSize().width / 2 + kRowOffsetX,
                             kRowHeight * static_cast<float>(i));
        content->addChild(rows[i]);
    }
    list->setContentSize(
        engine::Size(list->getContentSize().width, kRowHeight * static_cast<float>(rows.size())));
    list->setContentOffset(list->minContainerOffset(), false);
}

void GuildBattleScene::updateSceneData() {
    // Holds the popup until the method ends, whatever the row loading and the map's redraw
    // release.
    engine::RefPtr<GuildBattleScene> keep(this);
    if (m_scrollView && m_scrollView->getContainer())
        m_scrollView->getContainer()->removeAllChildrenWithCleanup(true);
    std::shared_ptr<GuildBattleSceneData> scene = sceneRecord();
    if (scene && m_scrollView) {
        if (m_gbStateBar) m_gbStateBar->updateSceneState(scene, 0, 0);
        setText(m_mblBP, timeLeftText(scene->m_timeLeftS));
        setText(m_mblScene, GameRes::resGetUIMessage(tolerantFormat("sceneName%d", m_sceneId), true));
        // An owner of -1 means that no guild holds the scene, so a fixed text takes the place of
        // the name.
        setText(m_labGName, scene->m_ownerGuild == -1 ? uiText("GBNature") : scene->m_ownerGuildName);
        PopupSupport::showFrame(m_icon.get(), tolerantFormat("scene/sceneXiaoTu_%d.png", m_sceneId));
        std::vector<std::shared_ptr<BattleGuildData>> attackers;
        for (const auto& [id, guild] : scene->m_guilds) {
            if (!guild || guild->m_guildId == scene->m_ownerGuild) continue;
            // A guild with no battle points left isn't ranked by m_sceneVP but appended to the
            // list as it stands at that moment.
            if (guild->m_battlePointLeft <= 0) {
                attackers.push_back(guild);
                continue;
            }
            insertRanked(attackers, guild, [](const BattleGuildData& listed, const BattleGuildData& item) {
                return listed.m_sceneVP > item.m_sceneVP;
            });
        }
        std::vector<Node*> rows;
        for (const auto& guild : attackers) {
            GuildBattleSingle* row = GuildBattleSingle::Load();
            if (!row) continue;
            row->setGuildData(guild, scene->m_battlePointTotal, this);
            rows.push_back(row);
        }
        fillList(m_scrollView.get(), rows);
    }
    // Reached even when the record is missing, so each call redraws the map as long as there is
    // one.
    if (GuildBattle* map = GuildBattle::s_ins.get()) map->updateGuildBattle();
}

void GuildBattleScene::selectGuild(int guildId) {
    if (!m_scrollViewMember) return;
    engine::RefPtr<GuildBattleScene> keep(this);
    if (m_scrollViewMember->getContainer())
        m_scrollViewMember->getContainer()->removeAllChildrenWithCleanup(true);
    std::shared_ptr<GuildBattleSceneData> scene = sceneRecord();
    std::vector<std::shared_ptr<GBMemberData>> members;
    // Without a scene this iterator belongs to no map, so the next test has to check the scene
    // before comparing it with end().
    auto guild =
        scene ? scene->m_guilds.find(guildId) : std::map<int, std::shared_ptr<BattleGuildData>>::iterator();
    if (scene && guild != scene->m_guilds.end() && guild->second) {
        for (const auto& [uid, member] : guild->second->m_members) {
            if (!member) continue;
            insertRanked(members, member, [](const GBMemberData& listed, const GBMemberData& item) {
                return listed.getBP() > item.getBP();
            });
        }
    }
    std::vector<Node*> rows;
    for (const auto& member : members) {
        GBMemberSingle* row = GBMemberSingle::Load();
        if (!row) continue;
        row->setMemberData(member);
        rows.push_back(row);
    }
    // Also runs with no members found: the list then shrinks to height 0 and nothing of the guild
    // chosen before remains.
    fillList(m_scrollViewMember.get(), rows);
}

void GuildBattleScene::onAttend(engine::Ref*) {
    if (m_attend) return;
    // Set before the push, so a second tap can't push another card scene; onEnter clears it.
    m_attend = true;
    engine::Scene* cards = CardMenuScene::scene();
    auto* menu = dynamic_cast<CardMenuScene*>(cards->getChildByTag(CardMenuScene::kTag));
    std::shared_ptr<GuildBattleSceneData> scene = sceneRecord();
    // The page is switched before the scene is pushed. Without a record the card menu still opens,
    // just not on the attendance page.
    if (menu && scene) menu->onSwitchGBAttendPage(scene);
    engine::Director::getInstance()->pushScene(cards);
}

void GuildBattleScene::onClose(engine::Ref*) {
    removeFromParentAndCleanup(true);
}
