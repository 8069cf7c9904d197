// Battle entry as the launched application plays it: the campaign start
// through the scripted game server, the embedded battle server behind the
// in-process transport, real asynchronous loads of pictures the test
// writes, the loading screen and the battle screen's stand-in, and the
// report of a won battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Battle/Actions/AddEffectAction.h"
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/ScreenScene.h"
#include "Client/Support/StandInLog.h"
#include "Client/WebSettings.h"
#include "Model/Board/CBBInit.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "WebClientTest.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

// The id reappears in every expected form body as "uid=u7" and is the first part of the string
// hashed into the key of the win report.
constexpr const char* kUid = "u7";
// The test hero (class 1, "monster/datianshi") and the campaign opponent
// of the sample tables (class 5, "monster/renyu").
constexpr int kHeroRole = 2;
constexpr int kOpponent = 101;

// Builds just the start of a PNG: the 8-byte signature, the length and name of the IHDR chunk, and
// its 13 data bytes, with no checksum and no pixels. That is all the tests' pictures consist of.
// The explicit length 16 is needed because the literal holds zero bytes, at the first of which a
// plain C-string constructor would stop.
std::string pngHeader(int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int value : {width, height}) {
        // PNG stores its numbers with the high byte first, so 32 is written as 00 00 00 20.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    // The five bytes are bit depth 8, colour type 6 (RGBA) and three zero methods; the length is
    // again given because of the zeros.
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// Looks only at the first child of the running scene, where the screens sit. Returns null when no
// scene runs, when the scene is empty or when another kind of screen is up, so a test can poll it
// across a scene change.
template <class T>
T* runningScreen() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() > 0 ? dynamic_cast<T*>(running->getChildren().front())
                                                      : nullptr;
}

// A hero's picture that no picture list names.
constexpr const char* kUnlisted = "monster/unlisted";

// Watches both directions of the in-process connection: m_requests records what reaches the
// server, onNotice what comes back to the client. The tests drive the client logic, step frames
// and compare the two records with the state of the screens.
class BattleEntryTest : public WebClientTest {
protected:
    // EXPECT is used here because the fatal ASSERT macros only compile in functions returning
    // void, which a constructor is not.
    BattleEntryTest() {
        logic().setUserId(kUid);
        m_pictures = launched.writable() + "pictures/";
        // The test's own folder goes in front of the existing search paths, which are kept, so
        // that the layouts and tables of the application are still found. The lambda is called on
        // the spot, and its result is a complete new list.
        FileUtils::getInstance()->setSearchPaths([&] {
            std::vector<std::string> paths{m_pictures};
            for (const auto& path : FileUtils::getInstance()->getSearchPaths()) paths.push_back(path);
            return paths;
        }());
        auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
        EXPECT_TRUE(local);
        // Just these five request ids are subscribed, so the positions used by request() count
        // them alone, in order of arrival. Other traffic does not shift an index.
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId, REQ_EnterBattleOk::s_eventId,
                                                  REQ_BackControl::s_eventId});
        // Both subscriptions hold a pointer to this fixture; the destructor takes them back with
        // the same id and handler.
        launched.app()->installRemoteEventHandle(
            EventCallback(NTF_BattleBegin::s_eventId, EventHandler(this, &BattleEntryTest::onNotice)));
        launched.app()->installRemoteEventHandle(
            EventCallback(NTF_ChangeTurn::s_eventId, EventHandler(this, &BattleEntryTest::onNotice)));
    }
    ~BattleEntryTest() override {
        // The application may already be gone when a test ends, and then there is nothing left to
        // unsubscribe from.
        if (GameApp* app = launched.app()) {
            for (unsigned short id : {NTF_BattleBegin::s_eventId, NTF_ChangeTurn::s_eventId})
                app->uninstallRemoteEventHandle(
                    EventCallback(id, EventHandler(this, &BattleEntryTest::onNotice)));
        }
    }

    // One handler serves both notices. The begin notice is copied because the event is handed in
    // as a raw pointer, while the tests read it, and one even sends it again, long after this
    // call.
    void onNotice(GameEvent* event) {
        if (auto* begin = dynamic_cast<NTF_BattleBegin*>(event))
            m_begins.push_back(std::make_shared<NTF_BattleBegin>(*begin));
        if (event->getEventId() == NTF_ChangeTurn::s_eventId) ++m_turns;
    }

    // The hero of the campaign battles, as the player data gives it.
    std::shared_ptr<Role> ownHero() {
        // The returned hero is the same object the client logic holds, so a test sees changes to
        // its energy, money or items directly through the pointer.
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(kHeroRole));
        hero->recover(-1);
        logic().setOwnRole(hero);
        return hero;
    }

    // Headers of every picture a battle of the sample heroes may load, but
    // the one named.
    void writePictures(const std::string& missing) {
        // Three heroes with three suffixes each give nine names; the effect sheets follow from the
        // loaded animation table, so an added table row needs no change here.
        std::vector<std::string> names;
        for (const char* pic : {"monster/datianshi", "monster/renyu", kUnlisted}) {
            for (const char* suffix : {".png", "_t.png", "_skill.png"})
                names.push_back(std::string(pic) + suffix);
        }
        for (const auto& [id, row] : GameRes::s_animationsRes) {
            // The attribute is tested first because a row may lack it, and a std::string must not
            // be built from a null pointer.
            if (row->Attribute("animationType") && std::string(row->Attribute("animationType")) == "plist")
                names.push_back(std::string("effect/") + row->Attribute("name") + ".png");
        }
        for (const std::string& name : names) {
            // An empty name matches no entry, so writePictures("") writes them all.
            if (name == missing) continue;
            std::filesystem::path file = m_pictures + name;
            // The names contain folders such as "effect/MagicEng/", and an output stream does not
            // create folders itself.
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream closes at the end of the statement, so each file is complete
            // before a load can open it.
            std::ofstream(file, std::ios::binary) << pngHeader(32, 32);
        }
    }

    std::vector<unsigned short> requestIds() const { return idsOf(m_requests->seen); }
    // Battle screens opened: each confirms its entry once built.
    size_t entries() const {
        // Every confirmation is counted, so a battle opened twice shows up as 2 instead of passing
        // as merely entered.
        const auto ids = requestIds();
        return static_cast<size_t>(std::count(ids.begin(), ids.end(), REQ_EnterBattleOk::s_eventId));
    }
    // The index must exist, otherwise at() throws and the test fails. A request of another type at
    // that place gives null, so callers check the order of ids before they use the result.
    template <class T>
    std::shared_ptr<T> request(size_t index) const {
        return std::dynamic_pointer_cast<T>(m_requests->seen.at(index).event);
    }

    // Frames until the condition holds, every load read before each.
    bool framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame and once more after the last, so a limit of
        // 600 runs at most 600 frames but tests up to 601 times. A condition that already holds
        // costs no frame.
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            // Waiting here makes the number of frames independent of how fast the disk and the
            // loading thread are; the frame that follows can then work with finished reads.
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
        }
        return done();
    }

    // A battle stand-in screen running, as at a battle's end.
    BattleScene* showBattleScreen() {
        // The replaced scene takes over with the next frame, hence the one frame before the screen
        // is returned.
        BattleScene* screen = BattleScene::Load();
        Director::getInstance()->replaceScene(screenScene(screen));
        frames(1);
        return screen;
    }

    // Ends with a slash because picture names are appended to it directly.
    std::string m_pictures;
    std::unique_ptr<BusRecorder> m_requests;
    // Copies of the begin notices in order of arrival; their number tells how many battles the
    // server began.
    std::vector<std::shared_ptr<NTF_BattleBegin>> m_begins;
    // Turn notices received so far. It must stay 0 until the entry is confirmed, because the
    // server holds them back that long.
    int m_turns = 0;
};

// Follows one battle from the energy request to the battle screen. The hero uses a picture set of
// which one file is absent, so the same run also shows that a failed load neither blocks the
// loading screen nor ends up in the texture cache.
TEST_F(BattleEntryTest, ACampaignBattleIsEnteredBehindTheLoadingScreen) {
    const std::string missing = std::string(kUnlisted) + "_t.png";
    writePictures(missing);
    std::shared_ptr<Role> hero = ownHero();
    hero->m_pic = kUnlisted;
    // Each of these values must come out again in the create request: opponent 101, level 3 and
    // power 4.
    StepEvent& step = logic().getSceneRecord().m_stepEvent;
    step.m_type = 1;
    step.m_id = kOpponent;
    step.m_level = 3;
    step.m_power = 4;
    // Difficulty 2, scene 3 and level 7 must combine to stage 20307, that is 2 * 10000 + 3 * 100 +
    // 7. Three different digits make a swapped pair visible.
    logic().m_difficulty = 2;
    logic().m_scene = 3;
    logic().m_level = 7;
    // The answer is scripted before the request goes out; the frame after the call delivers it.
    web().addAnswer(gameUrl("startBattleEnegy"), answer("startBattleEnegy.xml"));

    logic().startBattleEnegy();
    ASSERT_EQ(web().sent().back().url, gameUrl("startBattleEnegy"));
    EXPECT_EQ(web().sent().back().body, "uid=u7");
    EXPECT_TRUE(overlayOpen());
    frames(1);

    EXPECT_EQ(hero->m_enegy, 7);
    // The server needs the hero and the opponent before the start, so the order is checked along
    // with the ids. ASSERT protects the indexed reads below.
    ASSERT_EQ(requestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    EXPECT_EQ(request<REQ_SelectRole>(0)->role->m_creatureId, kHeroRole);
    auto create = request<REQ_CreateBattle>(1);
    EXPECT_EQ(create->npcRoleId, kOpponent);
    EXPECT_EQ(create->mode, 0);
    EXPECT_EQ(create->npcLevel, 3);
    EXPECT_EQ(create->npcPower, 4);
    EXPECT_EQ(create->npcHp, 0);
    EXPECT_FALSE(create->opponentRole);
    EXPECT_EQ(request<REQ_StartBattle>(2)->stageId, 20307);

    ASSERT_EQ(m_begins.size(), 1u) << "the in-process server answers at once";
    LoadingScene* loading = logic().getPreloadScreen();
    ASSERT_TRUE(loading);
    const std::vector<std::string>& list = logic().getPreloadList();
    // Guards the next statement, which reads the first five entries through iterators.
    ASSERT_GT(list.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(list.begin(), list.begin() + 5),
        (std::vector<std::string>{"effect/super.png", "effect/daoguang.png", "effect/MagicEng/MagicEng.png",
                                  "effect/beAttackB.png", "effect/battleLight.png"}));
    // The list is made from names, not from files found, so the absent picture is in it and counts
    // towards the total.
    EXPECT_NE(std::find(list.begin(), list.end(), missing), list.end());
    const int total = static_cast<int>(list.size());
    EXPECT_EQ(loading->getTotal(), total);
    EXPECT_FALSE(logic().areBattleTexturesLoaded()) << "the records of earlier screens were emptied";
    const std::vector<std::string>& records = g_Texture2DCache.getTextures();
    // The records hold full paths while the list holds relative names, so each name is resolved
    // before it is looked up.
    for (const std::string& file : list) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        EXPECT_NE(std::find(records.begin(), records.end(), path), records.end()) << file;
    }
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(m_turns, 0) << "the server holds its notices until the entry";
    EXPECT_TRUE(overlayOpen());

    frames(1);
    EXPECT_EQ(runningScreen<LoadingScene>(), loading) << "the loading screen replaced the level";
    // Runs its checks before every frame: the bar must show loaded / total at each stage, for
    // example 25 % with 3 of 12 pictures, and no turn notice may come before the entry. The bar is
    // skipped while the loading screen has none yet.
    ASSERT_TRUE(framesUntil([&] {
        if (loading->getProgressBar())
            EXPECT_NEAR(loading->getProgressBar()->getPercentage(), loading->getLoaded() * 100.0f / total,
                        0.001f);
        bool built = entries() > 0;
        if (!built) EXPECT_EQ(m_turns, 0);
        return built;
    }));
    EXPECT_EQ(loading->getLoaded(), total) << "every load reported, the missing one too";
    // The cache must hold a texture for each listed name except the absent one; the comparison
    // fails in both directions, so a texture made up for the absent file would be noticed too.
    for (const std::string& file : list) {
        Texture2D* texture =
            TextureCache::getInstance()->textureForKey(FileUtils::getInstance()->fullPathForFilename(file));
        EXPECT_EQ(texture != nullptr, file != missing) << file;
    }
    EXPECT_EQ(requestIds().back(), REQ_EnterBattleOk::s_eventId);
    EXPECT_GT(m_turns, 0) << "the held notices arrived with the entry";
    EXPECT_FALSE(overlayOpen()) << "the loading screen's overlay closed";

    // The entry is confirmed while the battle screen is being built, before its scene is the
    // running one, so some more frames are allowed for the change.
    ASSERT_TRUE(framesUntil([&] { return runningScreen<BattleScene>() != nullptr; }, 60));
    BattleScene* screen = runningScreen<BattleScene>();
    EXPECT_EQ(screen->getBoard()->getReplay(), *m_begins.front()->board)
        << "the screen shows the initial board";
    // Two frames more would bring out a second entry, which the counts below would catch.
    frames(2);
    EXPECT_EQ(entries(), 1u);
    const auto ids = requestIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), REQ_EnterBattleOk::s_eventId), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), REQ_BackControl::s_eventId), 0) << "not the opening battle";
}

// Two preloads overlap here. Reports belonging to the first must not open a screen of their own
// beside the one the second preload opens.
TEST_F(BattleEntryTest, ASecondBattleBeginWhileLoadingOpensOneBattleScreen) {
    writePictures("");
    ownHero();
    logic().getSceneRecord().m_stepEvent.m_id = kOpponent;
    // Called directly, this skips the energy request, so no web answer has to be scripted.
    logic().schBattleBegin(0, 0);
    ASSERT_EQ(m_begins.size(), 1u);
    LoadingScene* first = logic().getPreloadScreen();
    // The same notice again before any picture of the first preload reported.
    launched.app()->receiveServerEvent(std::make_shared<NTF_BattleBegin>(*m_begins.front()).get());
    // A new loading screen has replaced the first, and more than the five fixed pictures are still
    // outstanding, so the overlap the test is about really exists.
    ASSERT_NE(logic().getPreloadScreen(), first);
    ASSERT_GT(logic().getPreloadRemaining(), 5);

    ASSERT_TRUE(framesUntil([&] { return runningScreen<BattleScene>() != nullptr; }));
    // Thirty frames after the screen opened give a late report time to do harm; the counter must
    // then rest at 0 and not below.
    frames(30);
    EXPECT_EQ(entries(), 1u);
    const auto ids = requestIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), REQ_EnterBattleOk::s_eventId), 1);
    EXPECT_EQ(logic().getPreloadRemaining(), 0);
}

// The opening battle takes no web request and no step event: its two roles, their level 50 and
// stage 0 come from the client logic. Control passes to automatic play as soon as the battle is
// entered.
TEST_F(BattleEntryTest, TheOpeningBattleStartsAtTheNextTickAndHandsBackControlOnEntry) {
    writePictures("");
    logic().openingBattle();
    // The call only schedules the start, so nothing has reached the server before the first frame.
    EXPECT_TRUE(m_requests->seen.empty());
    frames(1);

    ASSERT_EQ(requestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    auto role = request<REQ_SelectRole>(0)->role;
    EXPECT_EQ(role->m_creatureId, 11);
    EXPECT_EQ(role->m_level, 50);
    auto create = request<REQ_CreateBattle>(1);
    EXPECT_EQ(create->npcRoleId, 12);
    EXPECT_EQ(create->mode, 0);
    EXPECT_EQ(create->npcLevel, 50);
    EXPECT_EQ(create->npcPower, 50);
    EXPECT_EQ(request<REQ_StartBattle>(2)->stageId, 0);
    EXPECT_TRUE(logic().isOpeningBattleRunning());
    std::shared_ptr<Role> hero = logic().getOwnRole();
    ASSERT_TRUE(hero);
    // Read before the entry so that the later true is proved to be a change and not the initial
    // value.
    EXPECT_FALSE(hero->m_autoPlay);

    ASSERT_TRUE(framesUntil([&] { return entries() > 0; }));
    EXPECT_TRUE(hero->m_autoPlay) << "toggled on entry";
    // Exactly two requests follow the first three. The size is asserted because the reads at 3 and
    // 4 are unchecked.
    ASSERT_EQ(requestIds().size(), 5u);
    EXPECT_EQ(requestIds()[3], REQ_EnterBattleOk::s_eventId);
    ASSERT_EQ(requestIds()[4], REQ_BackControl::s_eventId);
    EXPECT_EQ(request<REQ_BackControl>(4)->roleId, hero->m_objectId);
    // Without this the comparison above would also hold if no id had been assigned and both sides
    // were 0.
    EXPECT_NE(hero->m_objectId, 0);
    EXPECT_FALSE(logic().isOpeningBattleRunning());
}

// The preload list of a battle made by hand.
class PreloadTest : public BattleEntryTest {
protected:
    // Sets just the fields the picture list depends on. A summon level other than 0 marks a
    // summoned hero, which gets no class sheet.
    static std::shared_ptr<Role> hero(int cls, const std::string& pic, int summonLevel = 0) {
        auto role = std::make_shared<Role>();
        role->m_type = cls;
        role->m_pic = pic;
        role->m_summonLevel = summonLevel;
        return role;
    }
    // The position in the vector gives the team: masters[0] joins team 1 and masters[1] team 2,
    // while a null entry leaves its team without a master. The battle must be set before the
    // preload, which reads it from the client logic. The result is a copy, so the next case cannot
    // change it.
    std::vector<std::string> preload(const std::vector<std::shared_ptr<Role>>& masters) {
        auto battle = std::make_shared<Battle>(1, 1);
        for (size_t i = 0; i < masters.size(); ++i) {
            if (masters[i]) battle->addRole(static_cast<int>(i) + 1, masters[i], false);
        }
        logic().setBattle(battle);
        logic().BattlePreLoad();
        return logic().getPreloadList();
    }
    // The five common pictures come first in every list. The vectors are compared element by
    // element, so the order of the heroes' pictures matters as well.
    static std::vector<std::string> withBattlePictures(std::vector<std::string> heroes) {
        std::vector<std::string> all{"effect/super.png", "effect/daoguang.png",
                                     "effect/MagicEng/MagicEng.png", "effect/beAttackB.png",
                                     "effect/battleLight.png"};
        all.insert(all.end(), heroes.begin(), heroes.end());
        return all;
    }
};

TEST_F(PreloadTest, HeroesAddTheirPicturesTheirClassSheetTheirSkillsAndTheirEffects) {
    auto frostBolt = std::make_shared<Skill>();
    frostBolt->import(GameRes::resFindSkillData(301));
    // A skill whose animation and added effect have no table row. Both kinds of failed lookup sit
    // in one skill, so one case covers them.
    auto unknown = std::make_shared<Skill>();
    unknown->m_beginAnimation = 99999;
    auto nowhere = std::make_shared<AddEffectAction>();
    nowhere->m_effectId = 9999;
    unknown->m_actions.push_back(nowhere);

    auto mage = hero(4, "monster/yaojing");
    mage->m_skills[1] = frostBolt;
    auto strange = hero(4, "monster/yaojing");
    strange->m_skills[2] = unknown;

    // The expected order for each hero is its skill picture, its "_t" picture, its class sheet if
    // it has one, its main picture, then the sheets of its skills. Class 4 has no sheet. In the
    // summon case both heroes are of class 3, yet "effect/class3_barrier.png" appears just once,
    // for the one not summoned.
    const struct {
        const char* name;
        std::vector<std::shared_ptr<Role>> masters;
        std::vector<std::string> expected;
    } cases[] = {
        {"two skill-less heroes of classes 1 and 4",
         {hero(1, "monster/datianshi"), hero(4, "monster/yaojing")},
         withBattlePictures({"monster/datianshi_skill.png", "monster/datianshi_t.png",
                             "effect/class1_valour.png", "monster/datianshi.png", "monster/yaojing_skill.png",
                             "monster/yaojing_t.png", "monster/yaojing.png"})},
        {"classes 2, 3 and 5 have sheets too",
         {hero(2, "a"), hero(5, "b")},
         withBattlePictures({"a_skill.png", "a_t.png", "effect/class2_dread.png", "a.png", "b_skill.png",
                             "b_t.png", "effect/class5_pact.png", "b.png"})},
        {"a summoned hero has no class sheet",
         {hero(3, "c", 1), hero(3, "d")},
         withBattlePictures({"c_skill.png", "c_t.png", "c.png", "d_skill.png", "d_t.png",
                             "effect/class3_barrier.png", "d.png"})},
        {"a skill adds its sheet animations and those of the effect it adds",
         {mage},
         withBattlePictures({"monster/yaojing_skill.png", "monster/yaojing_t.png", "monster/yaojing.png",
                             "effect/cast_glow.png", "effect/hit_frost.png", "effect/debuff_add.png",
                             "effect/effect_trigger.png"})},
        {"unknown animations and effects add nothing",
         {strange},
         withBattlePictures({"monster/yaojing_skill.png", "monster/yaojing_t.png", "monster/yaojing.png"})},
        {"a battle without a second master preloads the first",
         {hero(4, "e")},
         withBattlePictures({"e_skill.png", "e_t.png", "e.png"})},
        {"a picture name leaving the resource folders is refused",
         {hero(4, "../../etc/x")},
         withBattlePictures({})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preload(c.masters), c.expected) << c.name;
        // No frame has run since the preload, so nothing can have reported yet and the counter
        // equals the list: 5 + 7 = 12 in the first case. A refused name must not be counted, or
        // the loading would wait for it forever.
        EXPECT_EQ(logic().getPreloadRemaining(), static_cast<int>(c.expected.size())) << c.name;
    }
}

TEST_F(PreloadTest, ABattleBeginWithoutTeamsPreloadsTheBattlePictures) {
    logic().setBattle(nullptr);
    logic().BattlePreLoad();
    EXPECT_EQ(logic().getPreloadList(), withBattlePictures({}));
}

// The steps lie at 25 % and 50 % and belong to the higher evaluation: 24 of 100 gives 1, 25 gives
// 2, 50 gives 3. A maximum of 0 must not lead to a division, and a null hero counts as the lowest
// result.
TEST(BattleEvaluation, TheHerosShareOfItsHitPointsGivesTheEvaluation) {
    const struct {
        const char* name;
        int hp;
        int maxHp;
        bool hero;
        int evaluation;
    } cases[] = {
        {"24 %", 24, 100, true, 1},  {"25 %", 25, 100, true, 2},  {"49 %", 49, 100, true, 2},
        {"50 %", 50, 100, true, 3},  {"full", 100, 100, true, 3}, {"maximum 0", 0, 0, true, 1},
        {"no hero", 0, 0, false, 1},
    };
    for (const auto& c : cases) {
        std::shared_ptr<Role> hero;
        if (c.hero) {
            hero = std::make_shared<Role>();
            hero->m_baseHp = c.maxHp;
            hero->m_hp = c.hp;
            // Makes sure the base value alone is the maximum; otherwise the percentages in the
            // table would not be the ones tested.
            ASSERT_EQ(hero->getMaxHp(), c.maxHp) << c.name;
        }
        EXPECT_EQ(ClientLogic::evaluationOf(hero), c.evaluation) << c.name;
    }
}

// The report of a won campaign battle and its answer, over the battle
// screen's stand-in.
class WinBattleTest : public BattleEntryTest {
protected:
    // Two separate roles stand for the player here: m_hero receives the rewards and m_unit fights
    // in the battle. The shared object id connects them, so the report takes its evaluation from
    // the hit points of m_unit.
    WinBattleTest() {
        m_hero = ownHero();
        auto battle = std::make_shared<Battle>(1, 1);
        m_unit = std::make_shared<Role>();
        battle->addRole(1, m_unit, false);
        m_hero->m_objectId = m_unit->m_objectId;
        logic().setBattle(battle);
        logic().installLocalEventHandle(EventCallback(this, &WinBattleTest::onRetry));
        logic().setWon(true);
        showBattleScreen();
        logic().getSceneRecord().m_stepEvent.m_type = 1;
        // Comes last so that entries logged while the fixture was set up do not count for the
        // test.
        StandInLog::reset();
    }

    ~WinBattleTest() override {
        if (launched.logic()) logic().uninstallLocalEventHandle(EventCallback(this, &WinBattleTest::onRetry));
    }
    // Confirming the failure message raises this event; the kind is kept so a test can tell which
    // request is offered again.
    void onRetry(EV_UpdateReBattleFin* retry) { m_retries.push_back(retry->kind); }

    // The report sent and answered with the canned document.
    void report(const std::string& document) {
        // The answer has to be in place before getReward sends the report; the single frame then
        // delivers it.
        web().addAnswer(gameUrl("winBattle"), answer(document));
        logic().getReward();
        frames(1);
    }
    // What the result view shows and holds for the OK button; empty while
    // there is none.
    static std::string shown() {
        RewardView* view = RewardView::getRewardView();
        // An empty string therefore means that no result view was opened, which differs from a
        // view that shows zeros.
        if (!view) return "";
        return "gold " + view->getMoneyValue()->getString() + ", items " +
               std::to_string(view->getQueuedItems()) + ", diamonds " +
               std::to_string(view->getQueuedDiamonds());
    }

    std::shared_ptr<Role> m_hero;
    std::shared_ptr<Role> m_unit;
    std::vector<int> m_retries;
};

// No answer is scripted for the report, so it fails with the next frame. The test can thus check
// the request first and the offer to repeat it afterwards.
TEST_F(WinBattleTest, TheReportIsSignedAndCarriesTheHerosEvaluationAndAFailureOffersItAgain) {
    // A third of the maximum, such as 33 of 100, lies between the steps at 25 % and 50 % and gives
    // evaluation 2.
    m_unit->m_hp = m_unit->getMaxHp() / 3;
    // The scripted draw 1417 appears as serial number 417, both inside the hashed string and in
    // the form field, so the two must come from a single draw.
    ScriptedRandom random({1417});
    logic().getReward();

    ASSERT_EQ(web().sent().back().url, gameUrl("winBattle"));
    std::string key = ClientLogic::stringGetMd5(std::string(kUid) + WebSettings::signingSalt() + "417");
    EXPECT_EQ(web().sent().back().body, "uid=u7&key=" + key + "&sn=417&evaluation=2");
    EXPECT_TRUE(overlayOpen());

    frames(1);
    EXPECT_FALSE(overlayOpen());
    ASSERT_EQ(boxTexts(), std::vector<std::string>{GameRes::resGetUIMessage("TransferringError1", true)});
    boxes().front()->onMessageOk();
    EXPECT_EQ(m_retries, std::vector<int>{1});
}

TEST_F(WinBattleTest, TheAnswerAppliesAndShowsTheRewardsInOrder) {
    // Both start one step below what the answer brings, so the expected 3 and 20307 can only come
    // from applying it.
    logic().getSceneRecord().m_evaluate[20307] = 1;
    logic().getSceneRecord().m_hardFinished = 20306;
    int gold = m_hero->m_money;
    report("winBattle.xml");

    EXPECT_EQ(shown(), "gold +150, items 1, diamonds 1");
    ASSERT_TRUE(RewardView::getRewardView()->getTile(1));
    EXPECT_EQ(RewardView::getRewardView()->getTile(1)->getItemSingleId(), 1);
    EXPECT_EQ(m_hero->m_money, gold + 150);
    EXPECT_EQ(m_hero->m_items->findItemNum(1), 2);
    SceneRecord& record = logic().getSceneRecord();
    EXPECT_EQ(record.m_evaluate[20307], 3);
    EXPECT_EQ(record.m_count[20307], 2);
    EXPECT_EQ(record.m_hardFinished, 20307);
    EXPECT_EQ(record.m_stepEvent.m_type, 0) << "the step event starts again";
    EXPECT_EQ(record.m_stepEvent.m_level, 1);
    EXPECT_TRUE(record.m_stepEvent.m_rewards.empty());
    EXPECT_FALSE(overlayOpen());
    EXPECT_TRUE(boxes().empty());
}

// In the first case the answer holds no rewards and a level below the one already finished, so
// progress stays at 10050. The second reuses the rewarding document, but step type 3 is no battle,
// so neither gold nor evaluation may change.
TEST_F(WinBattleTest, AnswersThatRewardNothingStillOpenTheResultView) {
    const struct {
        const char* name;
        const char* document;
        int stepType;
        int normalFinished;
        int expectedNormal;
        int expectedEvaluation;
    } cases[] = {
        {"no rewards; a lower level id", "winBattle-no-rewards.xml", 1, 10050, 10050, 2},
        {"a step that is no battle", "winBattle.xml", 3, 10050, 10050, 1},
    };
    for (const auto& c : cases) {
        // Removes the view of the previous case; otherwise shown() could read old values when the
        // new view fails to open.
        RewardView::reset();
        showBattleScreen();
        StandInLog::reset();
        SceneRecord& record = logic().getSceneRecord();
        record.m_evaluate[20307] = 1;
        record.m_normalFinished = c.normalFinished;
        record.m_stepEvent.m_type = c.stepType;
        int gold = m_hero->m_money;
        report(c.document);

        EXPECT_EQ(shown(), "gold +0, items 0, diamonds 0") << c.name;
        EXPECT_EQ(m_hero->m_money, gold) << c.name;
        EXPECT_EQ(record.m_normalFinished, c.expectedNormal) << c.name;
        EXPECT_EQ(record.m_evaluate[20307], c.expectedEvaluation) << c.name;
        EXPECT_EQ(record.m_hardFinished, 0) << c.name;
        EXPECT_FALSE(overlayOpen()) << c.name;
    }
}

TEST_F(WinBattleTest, AnEvaluationWithoutItsLevelChangesNoEvaluation) {
    logic().getSceneRecord().m_normalFinished = 10050;
    report("winBattle-unevaluated.xml");
    SceneRecord& record = logic().getSceneRecord();
    // Asked with count() because operator[] would itself create the entry for level 0 whose
    // absence is being tested.
    EXPECT_EQ(record.m_evaluate.count(0), 0u);
    EXPECT_EQ(record.m_normalFinished, 10060);
    EXPECT_EQ(shown(), "gold +10, items 0, diamonds 0");
}

// The document cannot be read, so no part of it may be applied and no view may open. The player
// gets the same message as after a failed connection.
TEST_F(WinBattleTest, AMalformedAnswerClosesTheOverlayAsFailedSoTheReportCanBeSentAgain) {
    report("winBattle-malformed.xml");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(logic().getSceneRecord().m_hardFinished, 0);
    ASSERT_EQ(boxTexts(), std::vector<std::string>{GameRes::resGetUIMessage("TransferringError1", true)});
    boxes().front()->onMessageOk();
    EXPECT_EQ(m_retries, std::vector<int>{1});
}

TEST_F(WinBattleTest, AnAnswerAfterTheBattleScreenLeftIsIgnored) {
    // Holding the answer keeps the request open while the battle screen is replaced, which fixes
    // the order this test needs: sent, screen left, answered.
    web().holdAnswers(true);
    web().addAnswer(gameUrl("winBattle"), answer("winBattle.xml"));
    int gold = m_hero->m_money;
    logic().getReward();
    Director::getInstance()->replaceScene(Scene::create());
    // Completes the change of scene before the answer is released.
    frames(1);
    web().releaseAll();
    frames(1);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(m_hero->m_money, gold);
}

TEST_F(BattleEntryTest, TheEnergyAnswerStartsTheBattleOnlyWhenTheEnergyWasSpent) {
    // The hero starts each case with energy 9. An answer that names a value replaces it, even when
    // it refuses the battle, as the 3 in the short case shows; otherwise the 9 stays. A null box
    // means that no message may appear.
    const struct {
        const char* document;
        int energy;
        const char* box;
        bool started;
    } cases[] = {
        {"startBattleEnegy.xml", 7, nullptr, true},
        {"startBattleEnegy-no-energy.xml", 9, nullptr, true},
        {"startBattleEnegy-short.xml", 3, "EnegyNotEnough", false},
        {"startBattleEnegy-internal-error.xml", 9, "TaskDoneError-1", false},
        {"startBattleEnegy-no-result.xml", 9, "TaskDoneError-1", false},
        {"html.txt", 9, "TaskDoneError-1", false},
    };
    std::shared_ptr<Role> hero = ownHero();
    for (const auto& c : cases) {
        showBattleScreen();
        hero->m_enegy = 9;
        // The recorder keeps requests across all cases, so each case compares the count before and
        // after instead of the total.
        auto starts = [&] {
            const auto ids = requestIds();
            return std::count(ids.begin(), ids.end(), REQ_StartBattle::s_eventId);
        };
        auto before = starts();
        size_t begins = m_begins.size();
        // One answer per case: a back end repeats its last answer.
        auto backend = std::make_shared<ScriptedHttpBackend>();
        HttpClient::getInstance()->setBackend(backend);
        backend->addAnswer(gameUrl("startBattleEnegy"), answer(c.document));
        logic().startBattleEnegy();
        frames(1);
        EXPECT_EQ(hero->m_enegy, c.energy) << c.document;
        EXPECT_EQ(starts() - before, c.started ? 1 : 0) << c.document;
        std::vector<std::string> expected;
        if (c.box) expected.push_back(GameRes::resGetUIMessage(c.box, true));
        EXPECT_EQ(boxTexts(), expected) << c.document;
        if (!c.started) EXPECT_FALSE(overlayOpen()) << c.document;
        // A started battle finishes its preload before the next case, or its
        // loads would land in that case.
        if (c.started)
            EXPECT_TRUE(framesUntil([&] {
                // All three are needed: the new battle has begun, no picture is outstanding and
                // the overlay is closed. At the start the remaining count alone could still be 0
                // from the case before.
                return m_begins.size() > begins && logic().getPreloadRemaining() == 0 && !overlayOpen();
            })) << c.document;
        // Drops the finished battle so the next case does not begin with it.
        logic().setBattle(nullptr);
    }
}

}  // namespace
