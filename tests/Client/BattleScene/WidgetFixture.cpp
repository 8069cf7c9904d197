#include "WidgetFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/BattleScene/MpBar.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/BattleScene/WidgetDeps.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

template <class X, class Kind>
class ManagedLoader : public NodeLoaderFor<X, Kind> {
public:
    Node* createNode(Node*, LayoutReader* reader) override {
        X* node = X::create();
        if (node) node->setAnimationManager(reader->getAnimationManager());
        return node;
    }
};

// Pictures only need their header; plain writes keep hundreds of them fast.
void writePicture(const std::string& folder, const std::string& name, int width, int height) {
    const std::filesystem::path path = folder + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << pngHeader(width, height);
}

std::string describe(const std::shared_ptr<Creature>& unit) {
    return unit ? std::to_string(unit->m_objectId) : "none";
}

struct Picture {
    const char* name;
    int width, height;
};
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
const Frames kEffectFrames[] = {
    {"effect/fire_circle_", 6},  {"effect/hit_melee_", 5},   {"effect/mana_glow_w_", 4},
    {"effect/mana_glow_r_", 4},  {"effect/mana_glow_b_", 4}, {"effect/mana_glow_g_", 4},
    {"effect/mana_glow_bk_", 4}, {"effect/die_", 6},         {"effect/fire_holy_", 6},
};

}  // namespace

bool showsPicture(const Sprite* sprite, const std::string& picture) {
    if (!sprite || !sprite->getTexture()) return false;
    const std::string& path = sprite->getTexture()->getPath();
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0 &&
           (path.size() == picture.size() || path[path.size() - picture.size() - 1] == '/');
}

int framesUntil(const std::function<bool()>& condition, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        Director::getInstance()->step(1);
        if (condition()) return frame;
    }
    return -1;
}

void RecordingHost::updateRoleInfo(const std::shared_ptr<Role>& role) {
    m_calls.push_back("updateRoleInfo " + describe(role));
}

void RecordingHost::refreshBuff(const std::shared_ptr<Role>& role) {
    m_calls.push_back("refreshBuff " + describe(role));
}

void RecordingHost::roleActiveLock(const std::shared_ptr<Role>& role) {
    m_calls.push_back("roleActiveLock " + describe(role));
}

void RecordingHost::roleHideLock(const std::shared_ptr<Role>& role) {
    m_calls.push_back("roleHideLock " + describe(role));
}

void RecordingHost::roleBeAttack(const std::shared_ptr<Role>& role, int damage, int hitAnimation,
                                 const std::string& hitSound) {
    std::ostringstream line;
    line << "roleBeAttack " << describe(role) << " " << damage << " " << hitAnimation << " '" << hitSound
         << "'";
    m_calls.push_back(line.str());
}

void RecordingHost::roleAttack(const std::shared_ptr<Role>& role) {
    m_calls.push_back("roleAttack " + describe(role));
}

void RecordingHost::roleDie(const std::shared_ptr<Creature>& creature) {
    m_calls.push_back("roleDie " + describe(creature));
}

void RecordingHost::effAction(const std::shared_ptr<Creature>& creature, int animationId) {
    m_calls.push_back("effAction " + describe(creature) + " " + std::to_string(animationId));
}

int RecordingHost::getMySide(const std::shared_ptr<Creature>& creature) {
    if (!creature) return -1;
    return creature->m_side == m_localSide ? 1 : 2;
}

void RecordingHost::preUseSkill(const std::shared_ptr<Skill>& skill) {
    m_calls.push_back("preUseSkill " + std::to_string(skill ? skill->m_id : 0));
}

void RecordingHost::viewSkill(const std::shared_ptr<Skill>& skill, int side) {
    m_calls.push_back("viewSkill " + std::to_string(skill ? skill->m_id : 0) + " " + std::to_string(side));
}

void RecordingHost::onSetAutoArrowTips(const Point& point, int kind) {
    m_arrowTips.push_back(point);
    m_calls.push_back("onSetAutoArrowTips " + std::to_string(kind));
}

int RecordingHost::count(const std::string& call) const {
    int n = 0;
    for (const std::string& line : m_calls) n += line == call;
    return n;
}

void WidgetTest::SetUp() {
    EngineTest::SetUp();
    const std::string resources = VELMORA_RESOURCES;
    FileUtils::getInstance().setSearchPaths({folder(), resources, resources + "layout/"});
    for (const Picture& picture : kPictures)
        writePicture(folder(), picture.name, picture.width, picture.height);
    for (const char* stone : kStones) {
        writePicture(folder(), std::string(stone) + ".png", 30, 30);
        writePicture(folder(), std::string(stone) + "_an.png", 30, 30);
    }
    for (const Frames& frames : kEffectFrames) {
        for (int i = 0; i < frames.count; ++i)
            writePicture(folder(), frames.prefix + std::to_string(i) + ".png", 64, 64);
    }
    writeFile("font/gameFont.fnt", "info face=\"gameFont\" size=24\n");
    // The tables are read once per test program: no test changes them.
    GameRes::loadRes(false);
    for (TiXmlElement* row = GameRes::doc_skill.RootElement()->FirstChildElement(); row;
         row = row->NextSiblingElement()) {
        const std::string icon = row->Attribute("m_pic");
        for (const char* suffix : {".png", "_l.png", "_an.png"})
            writePicture(folder(), icon + suffix, 80, 80);
    }
    for (TiXmlElement* row = GameRes::doc_creature.RootElement()->FirstChildElement(); row;
         row = row->NextSiblingElement()) {
        if (const char* pic = row->Attribute("pic"))
            writePicture(folder(), std::string(pic) + ".png", 90, 100);
    }
    for (TiXmlElement* row = GameRes::doc_effect.RootElement()->FirstChildElement(); row;
         row = row->NextSiblingElement()) {
        if (const char* pic = row->Attribute("pic"))
            writePicture(folder(), std::string(pic) + ".png", 40, 40);
    }

    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("Card", engine::create<ManagedLoader<CreatureCard, NodeLoader>>());
    library->registerNodeLoader("Body", engine::create<ManagedLoader<CardBodyUI, SpriteLoader>>());
    library->registerNodeLoader("Bar", engine::create<NodeLoaderFor<HpBar, SpriteLoader>>());
    library->registerNodeLoader("BuffView", engine::create<NodeLoaderFor<BuffView, SpriteLoader>>());
    library->registerNodeLoader("MpBar", engine::create<NodeLoaderFor<MpBar, SpriteLoader>>());
    library->registerNodeLoader("BattleSkill", engine::create<NodeLoaderFor<SkillButton, SpriteLoader>>());

    Scene* scene = runScene();
    m_screen = Layer::create();
    scene->addChild(m_screen);
    m_host.m_screen = m_screen;
}

void WidgetTest::TearDown() {
    NodeLoaderLibrary::getInstance()->purge();
    EngineTest::TearDown();
}

CreatureCard* WidgetTest::addCard(const Point& position) {
    CreatureCard* card = CreatureCard::Load();
    if (!card) return nullptr;
    card->setPosition(position);
    m_screen->addChild(card);
    return card;
}

std::shared_ptr<Battle> WidgetTest::twoSideBattle() {
    auto battle = std::make_shared<Battle>(1, 1);
    for (int side : {1, 2}) {
        auto hero = std::make_shared<Role>();
        hero->m_name = side == 1 ? "Aldric" : "Brann";
        battle->addRole(side, hero, false);
    }
    return battle;
}

std::shared_ptr<Creature> WidgetTest::creature(int objectId, int side) {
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
