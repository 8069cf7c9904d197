// The client logic's player-data requests and their answers, the reading
// of player elements, quests and rewards into the records.
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/Task.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"

namespace {

// Requests the player's data from the game server and turns each answer into the client's records.
// Each request names the method that receives its answer; that method checks for failure, reads
// the XML and usually raises an event so that listeners can reread the records. The login answer
// takes the longest path: a new role and card manager are filled aside, then replace the members.
// Order matters there, because equipment needs the role's glory, and the spire, fate and deck
// slots are resolved through cards that must already be loaded.
constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kDaylyService = "DaylyTaskService.asmx";
constexpr const char* kLevelUpSound = "soundeff/soundeff_0005.mp3";
constexpr const char* kSvrLastUpdateTime = "svrLastUpdateTime";
constexpr const char* kCliLastUpdateTime = "cliLastUpdateTime";

// Every player's role starts from this role data.
constexpr int kBaseRoleData = 1;
// Tutorial steps up to this one restart at the step after it.
constexpr int kLastOpeningStep = 19;
// Spire slots above the card bag's base size plus its extension name the
// friend's card.
constexpr int kBaseCardBag = 50;
constexpr int kSkillSlots = 6;
constexpr int kDeckSlots = 4;
constexpr int kVipLevels = 5;
// An accepted training answer leaves exactly this many entries in m_cultivateSlots, read from
// cultivateItem1 to cultivateItem4.
constexpr int kTrainingSlots = 4;
// The first map id of the event maps.
constexpr int kEventMapFloor = 100000;
constexpr int kResultInternalError = -1;

// Above this content rating every avatar is the first class's.
constexpr int kUniformAvatarRating = 2;
// Indexed by class number minus one; the range test in classPicture has to follow this array's
// length.
const char* const kClassPictures[] = {"monster/datianshi", "monster/meimo", "monster/renyu",
                                      "monster/yaojing", "monster/youling"};

// Values of Reward::m_type as getRewardUpdate tells them apart. The numbering has gaps: 6 and 7
// have no name here and fall to its default case.
enum RewardType { kExperience = 1, kGold = 2, kItem = 3, kCard = 4, kDiamonds = 5, kCrystals = 8 };

// Children of the element with this name, in order.
template <class Visit>
void eachChild(const TiXmlElement* parent, const char* name, Visit visit) {
    // A null parent gives no visits, so callers can pass a lookup's result unchecked. The next
    // sibling is fetched after the visit returns, so a visit must not remove its element.
    for (const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr; e;
         e = e->NextSiblingElement(name)) {
        visit(e);
    }
}

// The element's text as a number when it holds one: an empty or
// non-numeric text is no number.
bool textNumber(const TiXmlElement* root, int& value) {
    std::string text = WebAnswer::text(root);
    char* end = nullptr;
    long long number = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the start when it finds no digits, which tells an empty text from a
    // real 0. Trailing characters are accepted: "12abc" gives 12.
    if (end == text.c_str()) return false;
    value = clampToInt(number);
    return true;
}

// Above the rating limit the class isn't looked at, so even an unknown one gets the first picture.
// Otherwise class 3 gives entry 2, and a class outside 1 to 5 gives null.
const char* classPicture(int cls) {
    if (ClientLogic::s_HeXieCode > kUniformAvatarRating) return kClassPictures[0];
    if (cls >= 1 && cls <= 5) return kClassPictures[cls - 1];
    return nullptr;
}

void readEquipment(const TiXmlElement* player, Role& role) {
    // TinyXML elements belong to their document, so this one has to live until the loop over them
    // ends. The other readers keep a local document for the same reason.
    TiXmlDocument doc;
    eachChild(WebAnswer::nested(player, "equipment", doc), "Equipment", [&](const TiXmlElement* e) {
        auto piece = std::make_shared<Equipment>();
        piece->import(e);
        // Uses the role's glory, so readRole must have stored it before the equipment is read.
        piece->calcGemsUnlock(role.m_glory);
        role.changeEquipment(piece);
    });
}

void readCards(const TiXmlElement* player, CardManager& cards) {
    TiXmlDocument doc;
    eachChild(WebAnswer::nested(player, "card", doc), "Card", [&](const TiXmlElement* e) {
        auto card = std::make_shared<CardData>();
        card->import(e);
        cards.appendCard(card);
    });
    // Runs once, after the last card is in, and before the spire, fate and deck readers look cards
    // up by slot.
    cards.arrangeCards();
}

// Spire slots hold owned cards; a slot number past the card bag marks the
// spire slot of the friend's card, which comes in its own document.
void readSpireCards(const TiXmlElement* player, Role& role, const CardManager& cards, int bagExtend) {
    TiXmlDocument spireDoc;
    bool friendSlotKnown = false;
    int friendSlot = 0;
    eachChild(WebAnswer::nested(player, "spireCard", spireDoc), "SpireCard", [&](const TiXmlElement* e) {
        int spireSlot = xml::intOr(e, "spireSlot", 0);
        int slot = xml::intOr(e, "slot", 0);
        // With an extension of 10 the limit is 60: slot 60 is still looked up among the owned
        // cards, while 61 marks the friend's spire slot. If several entries lie above the limit,
        // the last one decides.
        if (slot > kBaseCardBag + bagExtend) {
            friendSlotKnown = true;
            friendSlot = spireSlot;
            return;
        }
        // A slot without a card stores nothing, so no null entry gets into m_spireCards here.
        if (std::shared_ptr<CardData> card = cards.FindLocalCard(slot)) role.m_spireCards[spireSlot] = card;
    });
    TiXmlDocument friendDoc;
    const TiXmlElement* friendCard = WebAnswer::nested(player, "spireFriendCard", friendDoc);
    // Both halves are needed: a friend's card without a marked slot has no place to go, and a
    // marked slot without a card is left alone.
    if (!friendCard || !friendSlotKnown) return;
    auto card = std::make_shared<CardData>();
    card->import(friendCard);
    // The friend's card goes into the spire slot alone. It isn't appended to the card manager, so
    // it doesn't count as one of the player's own.
    role.m_spireCards[friendSlot] = card;
}

void readFateCards(const TiXmlElement* player, Role& role, const CardManager& cards) {
    TiXmlDocument doc;
    eachChild(WebAnswer::nested(player, "fateCard", doc), "FateCard", [&](const TiXmlElement* e) {
        std::shared_ptr<CardData> card = cards.FindLocalCard(xml::intOr(e, "slot", 0));
        if (card) role.m_fateCards[xml::intOr(e, "fateSlot", 0)] = card;
    });
}

void readDeck(const TiXmlElement* player, Role& role, const CardManager& cards) {
    for (int i = 1; i <= kDeckSlots; ++i) {
        std::string column = "equipCard" + std::to_string(i);
        // Columns count from 1 and deck positions from 0, so equipCard1 fills position 0. Unlike
        // the spire and fate readers, this passes the lookup's result on unchecked, so
        // SetEquipCard also receives null when no card is found.
        role.SetEquipCard(i - 1, cards.FindLocalCard(WebAnswer::childInt(player, column.c_str())));
    }
}

// A daily entry of the user's, shaped by its table row; null when the
// table has no row of that id.
std::shared_ptr<DaylyData> dailyEntry(const TiXmlElement* user) {
    // An entry without an id counts as daily 1.
    int id = xml::intOr(user, "id", 1);
    const TiXmlElement* row = GameRes::resFindDaylyData(id);
    if (!row) {
        engine::log("daily entry %d skipped: the daily table has no such id", id);
        return nullptr;
    }
    std::shared_ptr<DaylyData> entry;
    if (const TiXmlElement* rules = row->FirstChildElement("Rules")) {
        // The table's rules choose the kind of entry, and the user's own Rules element, which may
        // be null, goes along with them. This can yield no entry, hence the test after the
        // branches.
        entry = DaylyManager::CreateDaylyDataByRule(id, rules, user->FirstChildElement("Rules"));
    } else {
        entry = std::make_shared<DaylyData>();
        entry->m_id = id;
    }
    if (!entry) return nullptr;
    // From here both kinds of entry are filled alike: the count comes from the user's record, the
    // icon, base time and VIP bonuses from the shared table row.
    entry->m_times = xml::intOr(user, "times", 0);
    xml::readString(row, "iconName", entry->m_iconName);
    xml::readInt(row, "baseTime", entry->m_baseTime);
    for (int level = 1; level <= kVipLevels; ++level) {
        std::string bonus = "vip" + std::to_string(level) + "Add";
        // Column vip1Add goes to index 0 and vip5Add to index 4; the index is always one less than
        // the level.
        xml::readInt(row, bonus.c_str(), entry->m_vipAdd[level - 1]);
    }
    return entry;
}

}  // namespace

void ClientLogic::updateRole() {
    // The answer replaces the own role and the card manager as whole objects, so a shared pointer
    // kept from before goes on referring to the old ones.
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "getUserData").field("uid", m_userId),
                &ClientLogic::onUpdateRolesult);
}

void ClientLogic::updateDayly() {
    sendRequest(WebRequest(WebRequest::Host::Game, kDaylyService, "getUserDayly").field("uid", m_userId),
                &ClientLogic::updateDaylyResult);
}

void ClientLogic::updateSceneRecord() {
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "getSceneRecord").field("uid", m_userId),
                &ClientLogic::onUpdateSceneRecord);
}

void ClientLogic::updateCultivateRecord() {
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "getCultivateRecord").field("uid", m_userId),
                &ClientLogic::onUpdateCultivateRecord);
}

void ClientLogic::getUserEnegy() {
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "getUserEnegy").field("uid", m_userId),
                &ClientLogic::GetUserEnegyResult);
}

// The loading overlay was opened after these requests were sent, so its
// ticket is looked up when the answer arrives.
bool ClientLogic::playerDataArrived(const WebAnswer& answer) {
    if (!answer.failed()) return true;
    failLoading();
    return false;
}

void ClientLogic::failLoading() {
    // Without a ticket there is no overlay to close. The false tells the overlay that the transfer
    // failed.
    if (m_loadingTicket != Transferring::kNoTicket)
        Transferring::onTransferringClosed(false, m_loadingTicket);
}

// Three outcomes: no document keeps the records, a document without a Table is a player without a
// character and starts the opening battle, and a Table rebuilds everything.
void ClientLogic::onUpdateRolesult(WebAnswer& answer) {
    if (!playerDataArrived(answer)) return;
    TiXmlElement* root = answer.root();
    if (!root) {
        // An error page is not a player without a character: the opening
        // battle's tutorial saves would overwrite the server's step.
        engine::log("getUserData answer has no document; the records are kept");
        failLoading();
        return;
    }
    const TiXmlElement* table = root->FirstChildElement("Table");
    if (!table) {
        openingBattle();
        return;
    }

    // Starting from new objects keeps cards, quests and equipment of the previous answer from
    // mixing with this one.
    auto role = std::make_shared<Role>();
    auto cards = std::make_shared<CardManager>();
    int step = WebAnswer::childInt(table, "tutorialStep");
    // A saved step of 7 or 19 becomes 20, while 20 and 35 stay as they are.
    Tutorial::setTutorialStep(step <= kLastOpeningStep ? kLastOpeningStep + 1 : step, true);
    TutorialAdjust();
    // The spire cards are told from the friend's card by the bag size of
    // this same answer, not of the previous one.
    m_bagExtend = WebAnswer::childInt(table, "addCardBag");
    readRole(table, role, cards);

    readPlayerCounters(table);
    TiXmlDocument questDoc;
    // Fills the new role, which isn't m_ownRole yet. questDoc must outlive this call, as it owns
    // the quest elements.
    fillQuestData(role, WebAnswer::nested(table, "quest", questDoc));
    ShopVipPage::setVipRecord(WebAnswer::childInt(table, "vipRecord"));
    ItemScene::setItemAvailableSlot(WebAnswer::childInt(table, "itemAvailableSlot"));
    Present::setInviteCode(WebAnswer::childText(table, "inviteCode"));
    LevelSelectScene::setReapAmount(WebAnswer::childInt(table, "reap"));
    m_roleUnlock = WebAnswer::childInt(table, "roleUnlock");
    m_skillSix = WebAnswer::childInt(table, "skillsix");

    m_activityManager = std::make_shared<ActivityManager>();
    std::string activity = WebAnswer::childText(table, "activity");
    // An empty column leaves the newly made manager with nothing loaded, so activities of an
    // earlier answer don't linger.
    if (!activity.empty()) m_activityManager->loadActivitys(activity);
    m_guildId = WebAnswer::childInt(table, "currentGuildID");

    m_cardManager = cards;
    m_ownRole = role;
    m_ownRole->recover(-1);
    // Raised only after both members are replaced; a listener reading them earlier would get the
    // previous role and cards.
    notify(EV_ReceiveRoleData::create());

    // The client time is stored only together with a server time, so the two settings describe the
    // same update. These elements are siblings of Table, not columns in it.
    if (const TiXmlElement* updated = root->FirstChildElement("LastUpdateTime")) {
        setSvrUpdateTime(WebAnswer::text(updated));
        setCliUpdateTime();
    }
    if (const TiXmlElement* fresh = root->FirstChildElement("NewRegister"))
        m_newRegister = WebAnswer::text(fresh) == "1";
    // m_newRegister is already set at this point, while the two registration texts are stored
    // afterwards. An element missing from the answer leaves its member unchanged.
    onLoginOk();
    if (const TiXmlElement* modified = root->FirstChildElement("RegistTimeModify"))
        m_registTimeModify = WebAnswer::text(modified);
    if (const TiXmlElement* twoWeeks = root->FirstChildElement("RegistTime2week"))
        m_registTime2week = WebAnswer::text(twoWeeks);
}

// These counters live in ClientLogic rather than in the role. A credited order later overwrites
// m_fstRecharge and m_freeCashapon with its own figures.
void ClientLogic::readPlayerCounters(const TiXmlElement* table) {
    m_freeCashapon = WebAnswer::childInt(table, "freeCashapon");
    m_fstRecharge = WebAnswer::childInt(table, "fstRecharge");
    m_firstGoldCashapon = WebAnswer::childInt(table, "firstGoldCashapon");
    m_refreshGoldCashapon = WebAnswer::childInt(table, "refreshGoldCashapon");
    m_freeGift = WebAnswer::childInt(table, "freeGift");
}

// Expects m_bagExtend to come from the same answer already, since the spire reader depends on it.
// With any argument null it changes nothing.
void ClientLogic::readRole(const TiXmlElement* player, const std::shared_ptr<Role>& role,
                           const std::shared_ptr<CardManager>& cards) {
    if (!player || !role || !cards) return;
    // The shared base data goes in first so that the player's own columns override it; importing
    // it later could overwrite them.
    role->import(GameRes::resFindRoleData(kBaseRoleData));
    role->m_party = WebAnswer::childInt(player, "party");
    role->m_name = WebAnswer::childText(player, "name");
    role->m_level = WebAnswer::childInt(player, "lv");
    role->m_skillPoint = WebAnswer::childInt(player, "skillPoint");
    role->m_exp = WebAnswer::childInt(player, "exp");
    role->m_enegy = WebAnswer::childInt(player, "enegy");
    role->m_money = WebAnswer::childInt(player, "money");
    role->m_diamond = WebAnswer::childInt(player, "diamond");
    role->m_coupon = WebAnswer::childInt(player, "coupon");
    role->m_runestone = WebAnswer::childInt(player, "runestone");
    role->m_crystal = WebAnswer::childInt(player, "crystal");
    role->m_mag_w = WebAnswer::childInt(player, "mag_w");
    role->m_mag_r = WebAnswer::childInt(player, "mag_r");
    role->m_mag_b = WebAnswer::childInt(player, "mag_b");
    role->m_mag_g = WebAnswer::childInt(player, "mag_g");
    role->m_mag_bk = WebAnswer::childInt(player, "mag_bk");
    for (int slot = 1; slot <= kSkillSlots; ++slot) {
        std::string column = "equipSkill" + std::to_string(slot);
        role->equipSkillById(WebAnswer::childInt(player, column.c_str()), slot);
    }
    role->m_type = role->m_party;
    // A party without a picture leaves m_pic as it was after the base data import.
    if (const char* picture = classPicture(role->m_party)) role->m_pic = picture;
    role->m_leader = WebAnswer::childInt(player, "leader");
    role->m_glory = WebAnswer::childInt(player, "glory");

    TiXmlDocument itemDoc;
    role->m_items->fillData(WebAnswer::nested(player, "item", itemDoc));
    readEquipment(player, *role);
    readCards(player, *cards);
    readSpireCards(player, *role, *cards, m_bagExtend);
    readFateCards(player, *role, *cards);
    readDeck(player, *role, *cards);
}

void ClientLogic::fillQuestData(const std::shared_ptr<Role>& role, const TiXmlElement* quests) {
    // Without a quest document both lists keep their contents; they are cleared only when there is
    // something to replace them.
    if (!role || !quests) return;
    role->m_tasks.clear();
    eachChild(quests, "Quest", [&](const TiXmlElement* e) {
        auto task = std::make_shared<Task>();
        task->fillData(e);
        role->addTask(task);
    });
    const TiXmlElement* sceneQuests = quests->FirstChildElement("SceneQuest");
    // The ordinary tasks have been replaced by now, but the scene quests stay when their group is
    // absent. An empty group, by contrast, clears them.
    if (!sceneQuests) return;
    role->m_sceneQuests.clear();
    eachChild(sceneQuests, "Quest", [&](const TiXmlElement* e) {
        int id = xml::intOr(e, "m_id", 0);
        // Id 0 stands for a missing m_id, so such an entry is dropped.
        if (id != 0) role->m_sceneQuests.push_back(id);
    });
}

void ClientLogic::filltodaySceneQuests(const TiXmlElement* quests) {
    if (!quests) return;
    m_todaySceneQuests.clear();
    eachChild(quests, "Quest", [&](const TiXmlElement* e) {
        int id = xml::intOr(e, "m_id", 0);
        if (id == 0) return;
        auto task = std::make_shared<Task>();
        task->fillData(e);
        // Keyed by quest id, so when an id is repeated the later entry replaces the earlier one.
        m_todaySceneQuests[id] = task;
    });
}

void ClientLogic::updateDaylyResult(WebAnswer& answer) {
    // Created before the failure test, so a manager exists after any answer, even a failed one.
    if (!m_daylyManager) m_daylyManager = std::make_shared<DaylyManager>();
    if (!playerDataArrived(answer)) return;
    TiXmlElement* root = answer.root();
    if (root) {
        // Presence is tested apart from the value, because an ordinary answer may have no result
        // element. This return raises no event.
        if (root->FirstChildElement("result") &&
            WebAnswer::childInt(root, "result") == kResultInternalError) {
            engine::log("getUserDayly answered -1; the daily tasks are kept");
            return;
        }
        TiXmlDocument doc;
        const TiXmlElement* dayly = WebAnswer::nested(root, "daylyStr", doc);
        // The old list is cleared only once the nested document proves to be a Dayly list. The VIP
        // value is read from the outer answer, not from that document.
        if (dayly && dayly->ValueStr() == "Dayly") {
            m_daylyManager->m_daylys.clear();
            m_daylyManager->m_vip = WebAnswer::childInt(root, "vip");
            eachChild(dayly, "UserDayly", [&](const TiXmlElement* e) {
                if (std::shared_ptr<DaylyData> entry = dailyEntry(e))
                    m_daylyManager->m_daylys.push_back(entry);
            });
        }
    }
    // Also raised when no list could be read, so listeners are told the request is over and find
    // the kept entries.
    notify(EV_ReceiveDaylyData::create());
}

void ClientLogic::onUpdateSceneRecord(WebAnswer& answer) {
    if (!playerDataArrived(answer)) return;
    const TiXmlElement* table = answer.table();
    if (!table) {
        engine::log("getSceneRecord answer has no table");
        return;
    }
    m_sceneRecord.update(table);
    // The comparison is strict: map 100001 is remembered as the last event map, 100000 is not. An
    // ordinary map leaves the remembered one in place.
    if (m_sceneRecord.m_mapId > kEventMapFloor) m_lastEventMap = m_sceneRecord.m_mapId;
    notify(EV_ReceiveSceneData::create());
}

// Both the login and a role creation ask; each answer is the whole list.
void ClientLogic::onUpdateCultivateRecord(WebAnswer& answer) {
    if (!playerDataArrived(answer)) return;
    TiXmlElement* root = answer.root();
    // An answer without a result element is refused explicitly, whatever childInt would give for
    // it.
    if (!root || !root->FirstChildElement("result") || WebAnswer::childInt(root, "result") != 0) {
        engine::log("getCultivateRecord answer without result 0; the training slots are kept");
        return;
    }
    m_cultivateSlots.clear();
    bool cleared = WebAnswer::childInt(root, "isClear") != 0;
    for (int i = 1; i <= kTrainingSlots; ++i) {
        std::string column = "cultivateItem" + std::to_string(i);
        // A nonzero isClear puts -1 in all four slots without reading their columns.
        m_cultivateSlots.push_back(cleared ? -1 : WebAnswer::childInt(root, column.c_str()));
    }
}

void ClientLogic::GetUserEnegyResult(WebAnswer& answer) {
    // Doesn't go through playerDataArrived, so a failed energy request leaves the loading overlay
    // alone.
    if (answer.failed()) return;
    int energy = 0;
    std::shared_ptr<Role> role = getLocalRole();
    // The root is tested first because textNumber reads from it. Texts such as "abc" and "-5" are
    // both refused, while 0 is a valid energy.
    if (!answer.root() || !textNumber(answer.root(), energy) || energy < 0 || !role) {
        engine::log("getUserEnegy answer is no energy; the energy is kept");
        return;
    }
    role->m_enegy = energy;
    notify(EV_ReceiveRoleData::create());
}

// Items and the level-up test go through getLocalRole, experience and currencies through
// m_ownRole. Each is tested for null separately, so a missing one skips only its own part.
void ClientLogic::getRewardUpdate(const std::shared_ptr<Reward>& reward) {
    if (!reward) return;
    std::shared_ptr<Role> local = getLocalRole();
    const std::shared_ptr<Role>& own = m_ownRole;
    switch (reward->m_type) {
        case kExperience:
            if (local) {
                int need = local->getLvUpExp();
                // The sound when the experience reaches the next level, as
                // addExp then raises it.
                if (need != -1 && saturatedAdd(local->m_exp, reward->m_value) >= need)
                    engine::Audio::getInstance()->playEffect(kLevelUpSound);
            }
            if (own) own->addExp(reward->m_value);
            break;
        case kGold:
            // The saturating sum stops at the limit of int, where a plain addition would overflow.
            if (own) own->m_money = saturatedAdd(own->m_money, reward->m_value);
            break;
        case kItem:
            if (local) local->m_items->addItem(reward->m_id, reward->m_value);
            break;
        case kCard:
            if (m_cardManager) m_cardManager->AddLocalCard(reward->m_card);
            break;
        case kDiamonds:
            if (own) own->m_diamond = saturatedAdd(own->m_diamond, reward->m_value);
            break;
        case kCrystals:
            if (own) own->m_crystal = saturatedAdd(own->m_crystal, reward->m_value);
            break;
        default:
            break;
    }
    // Reached for every reward type, including those that changed no record.
    notify(EV_ReceiveRoleData::create());
}

void ClientLogic::setSvrUpdateTime(const std::string& time) {
    ClientSettings::setString(kSvrLastUpdateTime, time);
}

void ClientLogic::setCliUpdateTime() {
    std::tm now{};
    GetTime(now, true);
    char text[64];
    // Zero-padded fields give 19 characters for ordinary values, and snprintf cuts anything longer
    // to the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.tm_year, now.tm_mon, now.tm_mday,
                  now.tm_hour, now.tm_min, now.tm_sec);
    ClientSettings::setString(kCliLastUpdateTime, text);
}
