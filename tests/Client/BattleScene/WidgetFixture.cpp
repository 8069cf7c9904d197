/*
 * Prepares what the battle widgets need to run in tests: generated pictures, the game's tables and
 * layouts, a two-sided battle, and a host that records each notification as a text line.
 * WidgetTest builds this around a bare scene. LaunchedWidgetTest instead starts from a running
 * application, gives its client logic the battle, and listens on the embedded server's bus so that
 * requests sent by the widgets come back as lines in m_requests. Tests compare these lines as
 * whole strings, so their wording and field order are part of the contract with the tests.
 */
#include "WidgetFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/MpBar.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/GameAnimationManager.h"
#include "Client/LayoutClasses.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerLogic.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Takes roles as well as creatures. A missing unit becomes "none", so a notification without one
// is still recorded.
std::string describe(const std::shared_ptr<Creature>& unit) {
    return unit ? std::to_string(unit->m_objectId) : "none";
}

struct Picture {
    const char* name;
    int width, height;
};
// Name, width and height in pixels. Sizes matter where tests touch or measure a widget: a 120 by
// 160 card face reaches 60 and 80 from its centre, which fits the taps at 59, 79 and 61 in the
// target selection test.
const Picture kPictures[] = {
    {"huangdi.png", 120, 160},       {"sommon.png", 120, 160},        {"n_kapaise.png", 120, 160},
    {"baika.png", 120, 160},         {"lvka.png", 120, 160},          {"lanka.png", 120, 160},
    {"zika.png", 120, 160},          {"chengka.png", 120, 160},       {"n_fazhen.png", 140, 140},
    {"pai_huang.png", 30, 30},       {"pai_hong.png", 30, 30},        {"pai_lan.png", 30, 30},
    {"pai_lv.png", 30, 30},          {"pai_zi.png", 30, 30},          {"n_Pz_hui.png", 100, 12},
    {"n_Pz_lve.png", 100, 12},       {"n_Pz_lan.png", 100, 12},       {"n_Pz_zi.png", 100, 12},
    {"n_Pz_chen.png", 100, 12},      {"n_Pz1_hui.png", 100, 12},      {"n_Pz1_lve.png", 100, 12},
    {"n_Pz1_lan.png", 100, 12},      {"n_Pz1_zi.png", 100, 12},       {"n_Pz1_chen.png", 100, 12},
    {"n_kapaixuedi.png", 96, 10},    {"n_kapaixue.png", 96, 10},      {"n_kapaixuehong.png", 96, 10},
    {"n_kapaixueqing.png", 96, 10},  {"n_xuelv.png", 200, 16},        {"n_xuetiaohong.png", 200, 16},
    {"n_xuetiaoqing.png", 200, 16},  {"n_xuehuang.png", 200, 16},     {"n_xuehong.png", 200, 16},
    {"n_xin.png", 20, 20},           {"n_jian.png", 20, 20},          {"n_mingzitiao.png", 110, 24},
    {"qt_pinzhixingdi.png", 18, 18}, {"qt_pinzhixing.png", 18, 18},   {"qt_pinzhixingban.png", 18, 18},
    {"qt_tilidi.png", 18, 18},       {"qt_tili.png", 18, 18},         {"n_miaozhunquan.png", 80, 80},
    {"n_miaozhunjian.png", 80, 80},  {"n_jinengguang.png", 100, 100}, {"n_jinengkuang2.png", 84, 84},
    {"n_jinengkuangh.png", 84, 84},  {"n_fashizhishi.png", 30, 40},   {"font/number.png", 220, 35},
    {"font/number_g.png", 440, 70},  {"font/number_r.png", 440, 70},  {"font/number_b.png", 440, 70},
};
const char* const kStones[] = {"taiyang", "huo", "shuidi", "shuye", "kulou"};
struct Frames {
    const char* prefix;
    int count;
};
// Frames are numbered from 0, so a count of 6 for "effect/die_" gives die_0.png to die_5.png.
const Frames kEffectFrames[] = {
    {"effect/fire_circle_", 6},  {"effect/hit_melee_", 5},   {"effect/mana_glow_w_", 4},
    {"effect/mana_glow_r_", 4},  {"effect/mana_glow_b_", 4}, {"effect/mana_glow_g_", 4},
    {"effect/mana_glow_bk_", 4}, {"effect/die_", 6},         {"effect/fire_holy_", 6},
};

// The pictures named by one attribute of every row of a table.
void writeRowPictures(const TiXmlDocument& table, const char* attribute,
                      const std::vector<const char*>& suffixes, int width, int height,
                      const std::function<void(const std::string&, int, int)>& write) {
    // A table without a root element writes nothing, and a row without the attribute is skipped.
    const TiXmlElement* root = table.RootElement();
    for (const TiXmlElement* row = root ? root->FirstChildElement() : nullptr; row;
         row = row->NextSiblingElement()) {
        const char* pic = row->Attribute(attribute);
        if (!pic) continue;
        // One file for each suffix: "skill/skill_102" with the three skill suffixes gives
        // skill_102.png, skill_102_l.png and skill_102_an.png.
        for (const char* suffix : suffixes) write(std::string(pic) + suffix, width, height);
    }
}

}  // namespace

void RecordingWidgetHost::updateRoleInfo(const std::shared_ptr<Role>& role) {
    m_calls.push_back("updateRoleInfo " + describe(role));
}

void RecordingWidgetHost::refreshBuff(const std::shared_ptr<Role>& role) {
    m_calls.push_back("refreshBuff " + describe(role));
}

void RecordingWidgetHost::roleActiveLock(const std::shared_ptr<Role>& role) {
    m_calls.push_back("roleActiveLock " + describe(role));
}

void RecordingWidgetHost::roleHideLock(const std::shared_ptr<Role>& role) {
    m_calls.push_back("roleHideLock " + describe(role));
}

void RecordingWidgetHost::roleBeAttack(const std::shared_ptr<Role>& role, int damage, int hitAnimation,
                                       const std::string& hitSound) {
    std::ostringstream line;
    // The quotes keep an empty sound name visible in the line, as ''.
    line << "roleBeAttack " << describe(role) << " " << damage << " " << hitAnimation << " '" << hitSound
         << "'";
    m_calls.push_back(line.str());
}

void RecordingWidgetHost::roleAttack(const std::shared_ptr<Role>& role) {
    m_calls.push_back("roleAttack " + describe(role));
}

void RecordingWidgetHost::roleDie(const std::shared_ptr<Creature>& creature) {
    m_calls.push_back("roleDie " + describe(creature));
}

void RecordingWidgetHost::effAction(const std::shared_ptr<Creature>& creature, int animationId) {
    m_calls.push_back("effAction " + describe(creature) + " " + std::to_string(animationId));
}

int RecordingWidgetHost::getMySide(const std::shared_ptr<Creature>& creature) {
    if (!creature) return -1;
    // The answer is relative to the local player: 1 for the own side, 2 for the other. With
    // m_localSide 2, a creature on side 2 gives 1. Without a creature it is -1, which matches
    // neither.
    return creature->m_side == m_localSide ? 1 : 2;
}

void RecordingWidgetHost::preUseSkill(const std::shared_ptr<Skill>& skill) {
    // Skill id 0 stands for a null skill.
    m_calls.push_back("preUseSkill " + std::to_string(skill ? skill->m_id : 0));
}

void RecordingWidgetHost::viewSkill(const std::shared_ptr<Skill>& skill, int side) {
    m_calls.push_back("viewSkill " + std::to_string(skill ? skill->m_id : 0) + " " + std::to_string(side));
}

void RecordingWidgetHost::onSetAutoArrowTips(const Point& point, int kind) {
    // The point is kept apart from the text line, which has the kind alone, so tests can compare
    // positions as numbers.
    m_arrowTips.push_back(point);
    m_calls.push_back("onSetAutoArrowTips " + std::to_string(kind));
}

int RecordingWidgetHost::count(const std::string& call) const {
    int n = 0;
    // Whole lines must match, so "preUseSkill 10" does not count "preUseSkill 102". The comparison
    // adds 1 or 0.
    for (const std::string& line : m_calls) n += line == call;
    return n;
}

bool showsPicture(const Sprite* sprite, const std::string& picture) {
    // A picture without a frame makes the result false, so a misspelt name fails a test that
    // expects the picture to be shown.
    SpriteFrame* frame = findFrame(picture);
    return sprite && frame && sprite->getTexture() && sprite->isFrameDisplayed(frame);
}

int framesUntil(const std::function<bool()>& condition, int limit) {
    // The condition is tried only after a step, so the smallest result is 1 even if it held
    // beforehand. When the limit passes without it, the result is -1.
    for (int frame = 1; frame <= limit; ++frame) {
        Director::getInstance()->step(1);
        if (condition()) return frame;
    }
    return -1;
}

// The tables in GameRes must be loaded before this call, because the skill, creature and effect
// pictures are named by their rows.
void writeWidgetPictures(const std::function<void(const std::string&, int, int)>& write) {
    for (const Picture& picture : kPictures) write(picture.name, picture.width, picture.height);
    for (const char* stone : kStones) {
        write(std::string(stone) + ".png", 30, 30);
        write(std::string(stone) + "_an.png", 30, 30);
    }
    for (const Frames& frames : kEffectFrames) {
        for (int i = 0; i < frames.count; ++i) write(frames.prefix + std::to_string(i) + ".png", 64, 64);
    }
    writeRowPictures(GameRes::doc_skill, "m_pic", {".png", "_l.png", "_an.png"}, 80, 80, write);
    writeRowPictures(GameRes::doc_creature, "pic", {".png"}, 90, 100, write);
    writeRowPictures(GameRes::doc_effect, "pic", {".png"}, 40, 40, write);
}

std::shared_ptr<Battle> twoSideBattle() {
    auto battle = std::make_shared<Battle>(1, 1);
    // Side 1 is added first. LaunchedWidgetTest relies on this order when it looks up its own hero
    // as role 1 and the opponent as role 2.
    for (int side : {1, 2}) {
        auto hero = std::make_shared<Role>();
        hero->m_name = side == 1 ? "Aldric" : "Brann";
        battle->addRole(side, hero, false);
    }
    return battle;
}

// The unit is not added to any battle; the caller decides where it is used. Name and picture are
// the same for every unit, so tests tell them apart by object id.
std::shared_ptr<Creature> makeCreature(int objectId, int side) {
    auto unit = std::make_shared<Creature>();
    unit->m_objectId = objectId;
    unit->m_side = side;
    unit->m_name = "Wolf";
    unit->m_pic = "monster/lang";
    unit->m_hp = 100;
    // Without a card's growth the maximum is the added maximum alone.
    unit->m_maxHpAdd = 100;
    return unit;
}

SkillButton* readSkillButton() {
    // "BattleSkill" must have been registered as a layout class first, which both fixture
    // constructors do.
    return LayoutReader::read<SkillButton>("BattleSkill");
}

WidgetTest::WidgetTest() {
    // The sample data and layouts first, then the pictures the test writes.
    FileUtils::getInstance()->setSearchPaths(
        {VELMORA_RESOURCES, std::string(VELMORA_RESOURCES) + "layout/", picturePath("")});
    // The order counts: the search paths let the tables be found, and the tables then name the
    // pictures that writeWidgetPictures creates.
    GameRes::loadRes(false);
    GameAnimationManager::getInstance().load();
    writeWidgetPictures(
        [this](const std::string& name, int width, int height) { writePicture(name, width, height); });
    writeFile("font/gameFont.fnt", "info face=\"gameFont\" size=24\n");
    LayoutClasses::registerAll();
    registerClass<MpBar, SpriteLoader>("MpBar");
    registerClass<SkillButton, SpriteLoader>("BattleSkill");

    Scene* scene = runScene();
    m_screen = Layer::create();
    scene->addChild(m_screen);
    m_host.m_screen = m_screen;
}

CreatureCard* WidgetTest::addCard(const Point& position) {
    CreatureCard* card = CreatureCard::Load();
    // Null when the card's layout cannot be read, so a test can check for it instead of crashing
    // here.
    if (!card) return nullptr;
    card->setPosition(position);
    m_screen->addChild(card);
    return card;
}

LaunchedWidgetTest::LaunchedWidgetTest() {
    // The first frame selects the in-process transport and runs the first screen.
    LaunchedApp::frames(1);
    registerClass<SkillButton, SpriteLoader>("BattleSkill");

    std::shared_ptr<ClientLogic> logic = m_launched.logic();
    m_battle = twoSideBattle();
    m_hero = m_battle->findRole(1);
    m_enemy = m_battle->findRole(2);
    // The client finds its own role in the battle by this pid. With another value the selection
    // control ignores touches.
    m_hero->m_pid = logic->getLocalPlayerId();
    logic->setOwnRole(m_hero);
    logic->setBattle(m_battle);
    // The cast needs the in-process transport, so it depends on the frame stepped at the top.
    auto local = std::dynamic_pointer_cast<LocalNetWork>(m_launched.app()->getNetWork());
    // Only these three requests are recorded. A test that expects another one must add its id here
    // and a branch in onRequest.
    for (unsigned short id :
         {REQ_UseSkill::s_eventId, REQ_CancleSkill::s_eventId, REQ_SelectTargetOk::s_eventId})
        local->getServerLogic()->installRemoteEventHandle(registration(id));

    m_screen = Layer::create();
    // The layer joins the scene the application is already showing, so the widgets live under the
    // real running scene.
    Director::getInstance()->getRunningScene()->addChild(m_screen);
    m_host.m_screen = m_screen;
}

// The recorder stays on the server's bus: the server goes with the application.
LaunchedWidgetTest::~LaunchedWidgetTest() {
    // This body runs before the members are destroyed, so the widgets leave the scene while m_host
    // and the battle they refer to still exist.
    if (m_screen) m_screen->removeFromParentAndCleanup(true);
}

EventCallback LaunchedWidgetTest::registration(unsigned short id) {
    // The callback holds a plain pointer to this fixture, so no request may be delivered once the
    // fixture is gone.
    return EventCallback(id, EventHandler(this, &LaunchedWidgetTest::onRequest));
}

void LaunchedWidgetTest::onRequest(GameEvent* event) {
    std::ostringstream line;
    // The event's real type picks the fields. A target choice by role 1 of type 1 in mode 5 for
    // creature 4 on side 2 becomes "REQ_SelectTargetOk 1 1 5 4 2".
    if (auto* use = dynamic_cast<REQ_UseSkill*>(event)) {
        line << "REQ_UseSkill " << use->roleId << " " << use->skillId;
    } else if (auto* cancel = dynamic_cast<REQ_CancleSkill*>(event)) {
        line << "REQ_CancleSkill " << cancel->roleId << " " << cancel->skillId;
    } else if (auto* choice = dynamic_cast<REQ_SelectTargetOk*>(event)) {
        line << "REQ_SelectTargetOk " << choice->roleId << " " << choice->targetType << " " << choice->mode
             << " " << choice->target << " " << choice->side;
    }
    m_requests.push_back(line.str());
}
