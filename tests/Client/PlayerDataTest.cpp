// The player-data answer (getUserData): the role with its bag, equipment,
// cards, deck, spire and fate slots, quests, counters and the values handed
// to the screens; its malformed variants.
#include <array>
#include <climits>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/CardManager.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebAnswer.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/Task.h"
#include "PlayerRecordsTest.h"
#include "platform/base/Clock.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {

// The fixed clock reading for the test of the update times, so that the corrected client time can
// be worked out exactly.
constexpr long kNow = 1399370000;

// Keeps the collection's own order, so comparing the result with a vector checks the order of the
// cards as well as which ones are there. Each entry is dereferenced, so the collection must hold
// no null card.
std::vector<int> slots(const CardManager& cards) {
    std::vector<int> found;
    for (const auto& card : cards.getCards()) found.push_back(card->m_slot);
    return found;
}

// Slot number per map key; -1 for a key holding no card.
std::map<int, int> slotsByKey(const std::map<int, std::shared_ptr<CardData>>& cards) {
    // A key that is present but empty stays in the result as -1, while an absent key is missing
    // from it. Comparing whole maps therefore tells {2, -1} from no entry for 2.
    std::map<int, int> found;
    for (const auto& [key, card] : cards) found[key] = card ? card->m_slot : -1;
    return found;
}

// Feeds one getUserData answer at a time to the launched client and reads the result back. role()
// and cards() ask the logic again on each call, because an answer installs a new role and a new
// collection; a reference kept across receivePlayerData() would not show the new data. role()
// dereferences the own role, so one must be set.
class PlayerDataTest : public PlayerRecordsTest {
protected:
    // Without an argument this sends the full canned answer. reply() runs a frame after sending,
    // so the records can be checked as soon as this returns.
    void receivePlayerData(const std::string& body = answer("getUserData.xml")) { reply(kRole, body); }
    Role& role() { return *logic().getOwnRole(); }
    CardManager& cards() { return *logic().GetCardManager(); }
};

TEST_F(PlayerDataTest, TheColumnsBecomeANewOwnRole) {
    // A role is already in place, so the inequality below shows that the answer installs another
    // object instead of filling this one.
    auto before = std::make_shared<Role>();
    logic().setOwnRole(before);
    receivePlayerData();
    ASSERT_TRUE(logic().getOwnRole());
    EXPECT_NE(logic().getOwnRole(), before);
    // Bound only after the answer has arrived, since the own role is a different object before it.
    const Role& r = role();
    const struct {
        const char* column;
        int got;
        int sent;
    } columns[] = {
        {"party", r.m_party, 3},           {"type", r.m_type, 3},         {"lv", r.m_level, 12},
        {"skillPoint", r.m_skillPoint, 7}, {"exp", r.m_exp, 640},         {"enegy", r.m_enegy, 45},
        {"money", r.m_money, 12000},       {"diamond", r.m_diamond, 340}, {"coupon", r.m_coupon, 15},
        {"runestone", r.m_runestone, 8},   {"crystal", r.m_crystal, 22},  {"mag_w", r.m_mag_w, 3},
        {"mag_r", r.m_mag_r, 4},           {"mag_b", r.m_mag_b, 5},       {"mag_g", r.m_mag_g, 6},
        {"mag_bk", r.m_mag_bk, 7},         {"leader", r.m_leader, 25},    {"glory", r.m_glory, 320},
    };
    for (const auto& c : columns) EXPECT_EQ(c.got, c.sent) << c.column;
    EXPECT_EQ(r.m_name, "Ayla & Co");
    EXPECT_EQ(r.m_pic, "monster/renyu");
    EXPECT_EQ(r.m_baseHp, 600) << "imported from the base role data";
    EXPECT_EQ(r.getHp(), r.getMaxHp()) << "hit points full";
    EXPECT_EQ(r.m_items->findItemNum(1), 5) << "stacked";
    EXPECT_EQ(r.m_items->findItemNum(7), 1);
    EXPECT_TRUE(r.m_items->findItemByGUID("gem-1"));
}

TEST_F(PlayerDataTest, SkillsGoToTheirSlotsAndUnknownOnesLeaveTheSlotEmpty) {
    receivePlayerData();
    std::map<int, int> ids;
    // A skill that is null would show up as -1. The expected map has no such value and no key 3,
    // so a slot without a known skill must have no entry at all.
    for (const auto& [slot, skill] : role().m_skills) ids[slot] = skill ? skill->m_id : -1;
    EXPECT_EQ(ids, (std::map<int, int>{{1, 101}, {2, 201}, {4, 301}}));
}

// A rating of 2 still leaves class 3 its own picture, while 3 and 9 give classes 2 and 5 the first
// class's picture. Class 9, outside 1 to 5, falls back to that picture even at rating 0.
TEST_F(PlayerDataTest, ThePictureFollowsTheClassUnlessTheRatingMakesEveryoneTheFirstClass) {
    const struct {
        const char* party;
        int rating;
        const char* picture;
    } cases[] = {
        {"1", 0, "monster/datianshi"}, {"2", 0, "monster/meimo"},     {"3", 2, "monster/renyu"},
        {"4", 0, "monster/yaojing"},   {"5", 0, "monster/youling"},   {"9", 0, "monster/datianshi"},
        {"2", 3, "monster/datianshi"}, {"5", 9, "monster/datianshi"},
    };
    for (const auto& c : cases) {
        // Set before the answer is sent, because the picture is chosen while the role is being
        // read.
        ClientLogic::s_HeXieCode = c.rating;
        receivePlayerData(replaced(answer("getUserData.xml"), "<party>3</party>",
                                   std::string("<party>") + c.party + "</party>"));
        EXPECT_EQ(role().m_pic, c.picture) << "class " << c.party << ", rating " << c.rating;
        // Only the picture is overridden: the type stays the class that was sent, even for 9 or
        // under a high rating.
        EXPECT_EQ(role().m_type, std::atoi(c.party));
    }
}

// True in m_locks means a closed gem slot. Glory 0 opens one slot, 320 opens three and 2500 all
// six. Level, power and gem are expected to be the same in each case, so glory changes the locks
// and nothing else here.
TEST_F(PlayerDataTest, EquipmentIsWornWithTheGemSlotsItsGloryOpens) {
    const struct {
        const char* glory;
        std::array<bool, 6> locks;
    } cases[] = {
        {"320", {false, false, false, true, true, true}},
        {"0", {false, true, true, true, true, true}},
        {"2500", {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        receivePlayerData(replaced(answer("getUserData.xml"), "<glory>320</glory>",
                                   std::string("<glory>") + c.glory + "</glory>"));
        // Checked with ASSERT because the at() calls below would throw on a missing piece.
        ASSERT_EQ(role().m_equipment.size(), 3u) << c.glory;
        const Equipment& weapon = *role().m_equipment.at(0);
        EXPECT_EQ(weapon.m_level, 3);
        EXPECT_EQ(weapon.m_power, 2);
        ASSERT_TRUE(weapon.getGem(1));
        EXPECT_EQ(weapon.getGem(1)->m_itemIndex, 1002);
        EXPECT_EQ(weapon.m_locks, c.locks) << "glory " << c.glory;
        EXPECT_EQ(role().m_equipment.at(1)->m_level, 2);
    }
}

TEST_F(PlayerDataTest, DeckSpireAndFateSlotsHoldOwnedCardsOnly) {
    receivePlayerData();
    // The deck always has the four keys 0 to 3, empty ones holding null, so code may look up a
    // position without checking that the key exists.
    EXPECT_EQ(slotsByKey(role().m_deck), (std::map<int, int>{{0, 1}, {1, 4}, {2, -1}, {3, -1}}))
        << "a deck column naming no owned card (99, or a missing column) leaves its slot empty";
    // Unlike the deck, the fate slots get no entry for a card that is not owned: the result holds
    // key 1 alone, not a second key with -1.
    EXPECT_EQ(slotsByKey(role().m_fateCards), (std::map<int, int>{{1, 3}})) << "slot 77 is not owned";
    // Compares pointers, not contents: deck and collection share one record, so a change to the
    // card through either is seen in both.
    EXPECT_EQ(role().m_deck.at(0), cards().FindLocalCard(1)) << "the collection's own records";
}

// Slots past 50 + the bag extension name the friend's card; the last such
// spire slot takes it.
TEST_F(PlayerDataTest, TheSpireFriendCardsSlotDependsOnTheCardBagExtension) {
    // With extension 0 the limit is 50, so spire slots 2 and 5 both name the friend's card; the
    // later one, 5, gets it and 2 has no entry. With extension 10 the limit is 60: card slot 51 in
    // spire slot 5 is now an ordinary owned card, and the friend's card moves to spire slot 2.
    const struct {
        const char* extension;
        std::map<int, int> spire;
    } cases[] = {
        {"0", {{1, 2}, {5, 9001}}},
        {"10", {{1, 2}, {2, 9001}, {5, 51}}},
    };
    for (const auto& c : cases) {
        receivePlayerData(replaced(answer("getUserData.xml"), "<addCardBag>0</addCardBag>",
                                   std::string("<addCardBag>") + c.extension + "</addCardBag>"));
        EXPECT_EQ(slotsByKey(role().m_spireCards), c.spire) << "extension " << c.extension;
        EXPECT_EQ(logic().getBagExtend(), std::atoi(c.extension));
    }
    // Relies on the last case of the table, extension 10, where the friend's card sits in spire
    // slot 2. With another case last, at(2) could throw.
    const CardData& friendCard = *role().m_spireCards.at(2);
    EXPECT_EQ(friendCard.m_cardIndex, 2013);
    EXPECT_EQ(friendCard.m_star, 5);
    EXPECT_FALSE(cards().FindLocalCard(9001)) << "the friend's card is not the player's";
}

TEST_F(PlayerDataTest, TheTutorialStepRestartsAtTwentyAndTheCardsAreSortedPastSixtyFive) {
    // The cards' slots in the order they arrive, with 3 at the end, so an unsorted collection
    // cannot be mistaken for a sorted one.
    const std::vector<int> arrival{1, 2, 7, 4, 5, 6, 51, 3};
    const std::vector<int> sorted{2, 6, 3, 7, 1, 5, 4, 51};
    // Sent steps below 20 become 20, and from 20 on they are kept. The pair 65 and 66 marks the
    // border for sorting: 65 still keeps the order of arrival, 66 is the first to sort.
    const struct {
        const char* sent;
        int step;
        std::vector<int> order;
    } cases[] = {
        {"5", 20, arrival},  {"0", 20, arrival},  {"19", 20, arrival},
        {"25", 25, arrival}, {"65", 65, arrival}, {"66", 66, sorted},
    };
    for (const auto& c : cases) {
        // Starts each case from a step that none of them expects, so a step left unchanged is
        // noticed. It also lies past 65, so sorting by the old step instead of the new one would
        // put the first five cases in the wrong order.
        Tutorial::setTutorialStep(80, true);
        receivePlayerData(replaced(answer("getUserData.xml"), "<tutorialStep>5</tutorialStep>",
                                   std::string("<tutorialStep>") + c.sent + "</tutorialStep>"));
        EXPECT_EQ(Tutorial::getTutorialStep(), c.step) << "sent " << c.sent;
        EXPECT_EQ(slots(cards()), c.order) << "step " << c.step;
        EXPECT_TRUE(logic().isTutorialRestorePending()) << "steps 1-90 arm the restore";
    }
}

// One answer fills several holders: the client logic, static values of the item, shop, present and
// level screens, the role's quest lists and the activity manager. The static ones can be read
// without any of those screens being open.
TEST_F(PlayerDataTest, CountersQuestsAndTheScreensValuesAreStored) {
    receivePlayerData();
    EXPECT_EQ(logic().getFreeCashapon(), 1);
    EXPECT_EQ(logic().getFstRecharge(), 0);
    EXPECT_EQ(logic().getFirstGoldCashapon(), 1);
    EXPECT_EQ(logic().getRefreshGoldCashapon(), 2);
    EXPECT_EQ(logic().getFreeGift(), 1);
    EXPECT_EQ(logic().getRoleUnlock(), 7);
    EXPECT_EQ(logic().getSkillSix(), 1);
    EXPECT_EQ(logic().getGuildId(), 42);
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 35);
    EXPECT_EQ(ShopVipPage::getVipRecord(), 1500);
    EXPECT_EQ(Present::getInviteCode(), "AB12CD");
    EXPECT_EQ(LevelSelectScene::getReapAmount(), 3);

    // Collected in list order, so the comparison also fixes the order of the quests.
    std::vector<int> quests;
    for (const auto& task : role().m_tasks) quests.push_back(task->m_id);
    EXPECT_EQ(quests, (std::vector<int>{1, 11}));
    EXPECT_EQ(role().m_sceneQuests, (std::list<int>{21, 22})) << "quest 0 is left out";
    // Activities are keyed by id and compared by name, which shows that id 2 was built as the
    // right kind and not merely that an entry exists.
    std::map<int, std::string> kinds;
    for (const auto& [id, activity] : logic().getActivityManager()->getActivitys())
        kinds[id] = activity->getName();
    EXPECT_EQ(kinds, (std::map<int, std::string>{{2, "PVPActivity"}})) << "99 has no template";
}

TEST_F(PlayerDataTest, TheRootsOwnChildrenSetTheTimesAndTheRegistration) {
    // Clock, offset and flag must be set before the answer, since handling it uses them. The flag
    // starts as true so that the 0 in the answer has something to clear.
    engine::Clock::set(kNow);
    logic().setServerTimeOffset(100);
    logic().setNewRegister(true);
    receivePlayerData();
    std::string corrected;
    // The offset is subtracted from the local clock: 1399370000 - 100 gives 1399369900. Formatting
    // it with the client's own function keeps the test independent of how times are written.
    ClientLogic::API_TimeToString(corrected, kNow - 100);
    EXPECT_EQ(ClientSettings::getString("svrLastUpdateTime"), "2014-05-06 07:08:09");
    EXPECT_EQ(ClientSettings::getString("cliLastUpdateTime"), corrected);
    EXPECT_FALSE(logic().isNewRegister());
    EXPECT_EQ(logic().getRegistTimeModify(), "2014-05-01 10:00:00");
    EXPECT_EQ(logic().getRegistTime2week(), "2014-05-15 10:00:00");
    // Checked before the second answer below, because heard events pile up and that answer would
    // add another.
    EXPECT_EQ(heardIds(), (std::vector<unsigned short>{EV_ReceiveRoleData::s_eventId}));

    // The first answer left the flag false, so true can only come from the 1 in this one.
    receivePlayerData(
        replaced(answer("getUserData.xml"), "<NewRegister>0</NewRegister>", "<NewRegister>1</NewRegister>"));
    EXPECT_TRUE(logic().isNewRegister());
}

TEST_F(PlayerDataTest, ALaterAnswerReplacesTheRoleTheCardsAndTheActivities) {
    receivePlayerData();
    // Holding the old objects keeps them alive, so the new ones cannot be allocated at the same
    // addresses and the inequalities below are reliable.
    std::shared_ptr<Role> first = logic().getOwnRole();
    std::shared_ptr<CardManager> firstCards = logic().GetCardManager();
    std::shared_ptr<ActivityManager> firstActivities = logic().getActivityManager();
    receivePlayerData(replaced(answer("getUserData.xml"), "<lv>12</lv>", "<lv>13</lv>"));
    EXPECT_NE(logic().getOwnRole(), first);
    EXPECT_NE(logic().GetCardManager(), firstCards);
    EXPECT_NE(logic().getActivityManager(), firstActivities);
    EXPECT_EQ(role().m_level, 13);
    // The same eight cards are sent twice; filling the old collection again would give sixteen.
    EXPECT_EQ(cards().getCards().size(), 8u) << "not added to the old collection";
}

// Missing columns read 0 or empty, numbers stay in range, and nested
// documents that do not parse count as absent.
TEST_F(PlayerDataTest, MissingColumnsAndBrokenDocumentsLeaveAnEmptyRole) {
    // A value left from before, so that the 0 expected below shows the missing column resetting
    // the extension and not just a value never set.
    logic().setBagExtend(10);
    receivePlayerData(answer("getUserData-broken.xml"));
    ASSERT_TRUE(logic().getOwnRole());
    EXPECT_EQ(role().m_party, 2);
    EXPECT_EQ(role().m_level, INT_MAX);
    EXPECT_EQ(role().m_name, "");
    EXPECT_EQ(role().m_money, 0);
    EXPECT_EQ(role().m_glory, 0);
    EXPECT_TRUE(role().m_skills.empty());
    EXPECT_TRUE(role().m_items->getItems().empty());
    EXPECT_TRUE(role().m_equipment.empty());
    EXPECT_TRUE(role().m_spireCards.empty());
    EXPECT_TRUE(role().m_fateCards.empty());
    EXPECT_TRUE(role().m_tasks.empty());
    // Even with no cards the deck keeps its four positions, all null, while the skills, spire and
    // fate maps are empty.
    EXPECT_EQ(slotsByKey(role().m_deck), (std::map<int, int>{{0, -1}, {1, -1}, {2, -1}, {3, -1}}));
    EXPECT_TRUE(cards().getCards().empty());
    EXPECT_TRUE(logic().getActivityManager()->getActivitys().empty());
    EXPECT_EQ(logic().getBagExtend(), 0);
    EXPECT_EQ(logic().getGuildId(), 0);
    // The missing step reads as 0 and is then raised to 20 like any other step below 20.
    EXPECT_EQ(Tutorial::getTutorialStep(), 20);
    // The screens are told even about such an empty role, exactly once.
    EXPECT_EQ(heardIds(), (std::vector<unsigned short>{EV_ReceiveRoleData::s_eventId}));
}

TEST_F(PlayerDataTest, AnAnswerWithoutTableStartsTheOpeningBattleAtTheTick) {
    // Only the role's answer is replaced; the other three keep the defaults of LoginAnswers, so
    // the login otherwise runs as usual.
    logIn(LoginAnswers{answer("getUserData-no-table.xml")});
    EXPECT_TRUE(logic().isOpeningBattleRunning());
    ASSERT_TRUE(logic().getOwnRole());
    EXPECT_EQ(logic().getOwnRole()->m_demo, 1) << "the opening battle's hero";
    EXPECT_TRUE(overlayOpen()) << "the opening battle's screen change closes it";
    EXPECT_TRUE(boxes().empty());
    // Other events may be heard from the remaining login answers, so the loop rules out just the
    // role event instead of asking for silence.
    for (unsigned short id : heardIds()) EXPECT_NE(id, EV_ReceiveRoleData::s_eventId);
}

// A body that is no document (an error page served with 200, an empty
// body) or a failed exchange keeps the records and closes the loading
// overlay as failed; it is not a player without a character.
TEST_F(PlayerDataTest, AnAnswerThatIsNoDocumentKeepsTheRecordsAndFailsTheLoading) {
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"html", answer("html.txt")},
        {"empty", answer("empty.txt")},
        {"refused", kFails},
    };
    for (const auto& c : cases) {
        PlayerRecordsTest::LoginAnswers answers;
        answers.role = c.body;
        // A role of the test's own, so that the pointer comparison below shows it was neither
        // replaced nor dropped.
        auto kept = std::make_shared<Role>();
        logic().setOwnRole(kept);
        // The cases share one running client, so the user id and the heard events are cleared to
        // let each login start without those of the one before.
        logic().setUserId("");
        m_heard.clear();
        logIn(answers);
        // One frame more than logIn() runs, before the overlay is expected to be closed.
        frames(1);
        EXPECT_EQ(logic().getOwnRole(), kept) << c.name;
        EXPECT_FALSE(logic().isOpeningBattleRunning()) << c.name;
        EXPECT_FALSE(overlayOpen()) << c.name;
        // Comparing the whole list also demands exactly one message box per failure.
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{GameRes::resGetUIMessage("TransferringError1")}))
            << c.name;
        for (unsigned short id : heardIds()) EXPECT_NE(id, EV_ReceiveRoleData::s_eventId) << c.name;
        // Takes the boxes away before the next case, whose comparison would otherwise find two
        // texts.
        for (MessageBox2* box : boxes()) box->removeFromParentAndCleanup(true);
    }
}

TEST_F(PlayerDataTest, TheLoginsPlayerDataLeavesTheLoadingOverlayToTheScreenChange) {
    logIn();
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(role().m_level, 12);
    // The order is that of the answers: role, daily tasks, campaign progress. The training answer
    // raises none of the recorded events.
    EXPECT_EQ(heardIds(),
              (std::vector<unsigned short>{EV_ReceiveRoleData::s_eventId, EV_ReceiveDaylyData::s_eventId,
                                           EV_ReceiveSceneData::s_eventId}));
}

// A refresh that opened no overlay closes none: neither a closed loading
// overlay's nor another request's.
TEST_F(PlayerDataTest, AFailedRefreshClosesNoOtherOverlay) {
    logIn();
    // Ends the login's overlay first, so the one opened next belongs to a different request and
    // can be told apart by its ticket.
    Transferring::onTransferringClosed(true);
    int other =
        Transferring::onTransferring(engine::Director::getInstance()->getRunningScene(), true, nullptr);
    // Each of the five refreshes fails in turn while the other overlay is open. The ticket is
    // compared too, because an open overlay alone could also be one closed and opened again.
    for (const Refresh* refresh : {&kRole, &kDayly, &kScene, &kTraining, &kEnergy}) {
        reply(*refresh, kFails);
        EXPECT_TRUE(overlayOpen()) << refresh->method;
        EXPECT_EQ(Transferring::getTransferring()->getTicket(), other);
        EXPECT_TRUE(boxes().empty()) << refresh->method;
    }
    EXPECT_TRUE(linesInOrder({"response failed", "error buffer: refused"}));
}

TEST_F(PlayerDataTest, QuestsAreReplacedAndSceneQuestsOnlyWhenTheDocumentHasThem) {
    auto hero = std::make_shared<Role>();
    // One task and one scene quest are there beforehand. The document then leaves two tasks, not
    // three, and keeps scene quest 5, as it brings no scene quests.
    hero->addTask(std::make_shared<Task>());
    hero->m_sceneQuests = {5};
    TiXmlDocument doc;
    doc.Parse("<Quests><Quest m_id=\"2\"/><Quest m_id=\"12\"/></Quests>");
    logic().fillQuestData(hero, doc.RootElement());
    ASSERT_EQ(hero->m_tasks.size(), 2u);
    EXPECT_EQ(hero->m_tasks.front()->m_id, 2);
    EXPECT_EQ(hero->m_sceneQuests, (std::list<int>{5}));
    logic().fillQuestData(hero, nullptr);
    EXPECT_EQ(hero->m_tasks.size(), 2u) << "no document changes nothing";

    TiXmlDocument today;
    // The quest with id 0 and the one without an id are both skipped, so two of the four remain.
    today.Parse("<Quests><Quest m_id=\"21\"/><Quest m_id=\"0\"/><Quest/><Quest m_id=\"22\"/></Quests>");
    logic().filltodaySceneQuests(today.RootElement());
    std::vector<int> ids;
    // Packs key and task id into one number to check both at once: 21 * 1000 + 21 = 21021. A task
    // stored under the wrong key would give something else.
    for (const auto& [id, task] : logic().getTodaySceneQuests()) ids.push_back(id * 1000 + task->m_id);
    EXPECT_EQ(ids, (std::vector<int>{21021, 22022}));
    TiXmlDocument later;
    later.Parse("<Quests><Quest m_id=\"23\"/></Quests>");
    logic().filltodaySceneQuests(later.RootElement());
    // Two old quests and one new one would make three if the list were not cleared.
    EXPECT_EQ(logic().getTodaySceneQuests().size(), 1u) << "emptied first";
}

// Opponents' player elements go into roles and collections of their own.
TEST_F(PlayerDataTest, AnOpponentsPlayerElementFillsItsOwnRoleAndCards) {
    receivePlayerData();
    // Kept to show that reading an opponent leaves the player's own role in place.
    std::shared_ptr<Role> own = logic().getOwnRole();
    TiXmlDocument doc;
    std::string error;
    ASSERT_TRUE(WebAnswer::parse(answer("getUserData.xml"), doc, error));
    auto opponent = std::make_shared<Role>();
    auto theirCards = std::make_shared<CardManager>();
    // The element itself is passed, not the document. Unlike the player's answer, this fills the
    // two objects it is given, so the caller decides whose records they are.
    logic().readRole(doc.RootElement()->FirstChildElement("Table"), opponent, theirCards);
    EXPECT_EQ(opponent->m_level, 12);
    EXPECT_EQ(theirCards->getCards().size(), 8u);
    // The opponent's deck must point into the opponent's collection; looking the card up in the
    // player's would give another object.
    EXPECT_EQ(opponent->m_deck.at(0), theirCards->FindLocalCard(1));
    EXPECT_EQ(logic().getOwnRole(), own);
    EXPECT_NE(logic().GetCardManager(), theirCards);
    logic().readRole(nullptr, opponent, theirCards);
    EXPECT_EQ(opponent->m_level, 12) << "no element changes nothing";
}

}  // namespace
