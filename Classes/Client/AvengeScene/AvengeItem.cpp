/*
 * Turns one battle record into a list row told from the local player's side. Once the layout has
 * supplied the labels, sprites and button, the record is compared with the player's id to find the
 * opponent, the winner and the kind of battle, and these choose the texts, colours, button
 * visibility and pending action. The opponent id and the action stay in the row, so a later tap
 * needs no record: it climbs to the records screen and passes the id on. Labels the layout lacks
 * are skipped.
 */
#include "Client/AvengeScene/AvengeItem.h"

#include <cstdlib>
#include <ctime>

#include "Battle/Role.h"
#include "Client/AvengeScene/Avenge.h"
#include "Client/AvengeScene/AvengeData.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/AvengeScene/AvengeItem";
constexpr const char* kClassPictures[] = {"monster/datianshitou.png", "monster/meimotou.png",
                                          "monster/renyutou.png", "monster/yaojingtou.png",
                                          "monster/youlingtou.png"};
// Must equal the number of pictures above: a party from 1 to 5 reads entry party - 1.
constexpr int kClasses = 5;
constexpr int kStoredTeam = 2;
constexpr float kLootShare = 0.3f;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

// A broken-down UTC time with the full year and months 1-12.
std::tm fullUtc(long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    gmtime_r(&t, &out);
    // gmtime_r counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3. The result is for timeSub below and no longer suits C library calls
    // that expect a normal tm.
    out.tm_year += 1900;
    out.tm_mon += 1;
    return out;
}

// One side of a record as the row shows it.
struct Side {
    const std::string* uid;
    const std::string* name;
    int party;
    int level;
};

}  // namespace

AvengeItem* AvengeItem::create() {
    return engine::create<AvengeItem>();
}

AvengeItem* AvengeItem::Load() {
    return engine::LayoutReader::read<AvengeItem>("AvengeItem");
}

int AvengeItem::lootedRoleExp(int level) {
    // Summed in 64 bits, so a huge level cannot overflow before the value is narrowed. Level 20
    // gives 100 * 20 + 2000 = 4000, of which 0.3 is 1200.
    const int base = clampToInt(100LL * level + 2000);
    return truncated(static_cast<float>(base) * kLootShare);
}

int AvengeItem::lootedCardExp(int level, int culNum) {
    const int base = clampToInt(static_cast<long long>(level) + 50);
    // Truncated once, after the card count is multiplied in. Level 5 with 2 cards gives 55 * 0.3 =
    // 16.5, then 33; cutting the fraction per card would give 32.
    return truncated(static_cast<float>(base) * kLootShare * static_cast<float>(culNum));
}

std::string AvengeItem::timePassed(const std::string& battleTime) {
    std::shared_ptr<ClientLogic> logic = DC();
    long then = 0;
    if (!logic || ClientLogic::API_StringToTime(battleTime, then) != 0) return "";
    long now = 0;
    logic->GetTime(now);
    std::tm a = fullUtc(now);
    std::tm b = fullUtc(then);
    std::tm span{};
    ClientLogic::timeSub(&a, &b, span);
    // A battle time later than now can give a negative year; the row then shows one minute.
    if (span.tm_year < 0) return "1" + uiText("AvengeItem13");
    // Ordered from the largest unit down, because the first amount of at least 1 is the whole
    // answer: 2 days and 5 hours shows just the 2 days.
    const struct {
        int amount;
        const char* key;
    } units[] = {{span.tm_year, "AvengeItem9"},
                 {span.tm_mon, "AvengeItem10"},
                 {span.tm_mday, "AvengeItem11"},
                 {span.tm_hour, "AvengeItem12"},
                 {span.tm_min, "AvengeItem13"}};
    for (const auto& unit : units) {
        if (unit.amount >= 1) return std::to_string(unit.amount) + uiText(unit.key);
    }
    // Less than a minute is shown as one minute.
    return "1" + uiText("AvengeItem13");
}

void AvengeItem::setAvengeItem(const std::shared_ptr<const AvengeData>& record) {
    if (!record) return;
    std::shared_ptr<ClientLogic> logic = DC();
    const std::string own = logic ? logic->getUserId() : std::string();
    const bool started = own == record->uid1;
    if (!started && own != record->uid2) return;
    // The side points into the record rather than copying its strings, so it must not outlive this
    // call.
    const Side opponent = started ? Side{&record->uid2, &record->name2, record->party2, record->lv2}
                                  : Side{&record->uid1, &record->name1, record->party1, record->lv1};
    const bool won = own == record->uidWin;
    const bool loot = record->lootRatio != 0;

    m_opponent = *opponent.uid;
    setText(m_labUserName, *opponent.name);
    // A party outside 1 to 5 leaves the picture as it was.
    if (opponent.party >= 1 && opponent.party <= kClasses)
        PopupSupport::showFrame(m_sprPic.get(), kClassPictures[opponent.party - 1]);
    setText(m_lbbmLv, std::to_string(opponent.level));

    PopupSupport::showFrame(m_sprState.get(), won ? kWinMark : kLossMark);
    // Must come before the mode branches, which may hide the button again. A battle the player
    // started and lost is not settled here; modes 1, 2 and 3 hide its button below.
    if (m_btnAvenge) {
        if (won) {
            m_btnAvenge->setVisible(false);
        } else if (!started) {
            m_btnAvenge->setVisible(record->isAvenge == 0);
        }
    }

    std::string mode;
    std::string gain;
    if (record->mode == 1 || record->mode == 3) {
        mode = uiText("AvengeItem3");
        if (m_lbbmMode) m_lbbmMode->setColor(kDuelColour);
        m_action = kNoAction;
        PopupSupport::show(m_btnAvenge, false);
        gain = uiText("AvengeItem5") + std::to_string(record->score1);
    } else if (record->mode == kStoredTeam) {
        mode = uiText(loot ? "AvengeItem14" : "AvengeItem4");
        if (m_lbbmMode) m_lbbmMode->setColor(loot ? kLootColour : kChallengeColour);
        m_action = loot ? kLootBack : kAvenge;
        if (started) PopupSupport::show(m_btnAvenge, false);
        // Widened before llabs because the magnitude of the lowest int does not fit in an int.
        const std::string score = std::to_string(std::llabs(static_cast<long long>(record->scoreApart)));
        if (!loot) {
            // Equal flags mean the side that started the battle won: the player attacked and won,
            // or was attacked and lost. Otherwise the attack failed and a text without a score is
            // shown.
            if (started == won) {
                gain = started ? uiText("AvengeItem6") + score : uiText("AvengeItem7") + score;
            } else {
                gain = uiText("AvengeItem8");
            }
        } else {
            // The victim's level: the opponent's when the player looted,
            // the player's own when looted.
            const bool looted = started ? won : !won;
            int level = 0;
            if (looted && started) {
                level = record->lv2;
            } else if (looted) {
                // The player's level comes from the live role, not from the record. With no role
                // it counts as 0, which still gives 2000 * 0.3 = 600 role experience.
                std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
                level = role ? role->m_level : 0;
            }
            const std::string roleExp = looted ? std::to_string(lootedRoleExp(level)) : "0";
            const std::string cardExp = looted ? std::to_string(lootedCardExp(level, record->culNum)) : "0";
            gain = uiText(started ? "AvengeItem17" : "AvengeItem15") + roleExp + uiText("AvengeItem16") +
                   cardExp;
        }
    }
    // A mode other than 1, 2 or 3 leaves both strings empty, which clears these labels.
    setText(m_lbbmMode, mode);
    setText(m_labScoreMsg, gain);
    setText(m_labTimePass, timePassed(record->battleTime));
}

void AvengeItem::onAvenge(engine::Ref*) {
    // The id stays empty until setAvengeItem has accepted a record.
    if (m_opponent.empty()) return;
    // Climbs from the row to its view, the view's parent and then the screen. Adding or removing a
    // level in between makes the cast fail, and the tap then does nothing.
    engine::Node* view = getParent();
    engine::Node* scroll = view ? view->getParent() : nullptr;
    auto* screen = dynamic_cast<Avenge*>(scroll ? scroll->getParent() : nullptr);
    if (!screen) return;
    if (m_action == kAvenge) {
        screen->onAvengeMode2(m_opponent);
    } else if (m_action == kLootBack) {
        screen->onAvengeMode3(m_opponent);
    }
}

bool AvengeItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labUserName", m_labUserName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmMode", m_lbbmMode);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labTimePass", m_labTimePass);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labScoreMsg", m_labScoreMsg);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprState", m_sprState);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAvenge", m_btnAvenge);
    return false;
}

engine::Selector<engine::Ref*> AvengeItem::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onAvenge") return engine::selector(this, &AvengeItem::onAvenge);
    return {};
}

void AvengeItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    PopupSupport::show(m_labTimePass, true);
}
