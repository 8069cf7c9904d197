/*
 * Fills one row of a PvP ranking list and runs the offline challenge it offers. An entry sets the
 * texts, the rank badge and the medal; the list number and the user id then decide between a
 * challenge button and a class picture. A tap on the button sends a web request, and an accepted
 * answer becomes an opponent role and three requests that open the battle. The row reaches its
 * screen through its parents, and the screen holds the flag that stops a second battle.
 */
#include "Client/PvPScene/PvPRankingItem.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameApp.h"
#include "Client/PvPScene/PvPItemData.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/PvPScene/PvPRankingItem";
constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kClassPictures[] = {"monster/datianshitou.png", "monster/meimotou.png",
                                          "monster/renyutou.png", "monster/yaojingtou.png",
                                          "monster/youlingtou.png"};
constexpr const char* kBadges[PvPRankingItem::kBadgedRanks] = {"PK_jb1.png", "PK_jb2.png", "PK_jb3.png"};
constexpr const char* kMedals[] = {"Icon/qintongxunzhan.png", "Icon/baiyinxunzhan.png",
                                   "Icon/huangjinxunzhan.png", "Icon/baijinxunzhan.png",
                                   "Icon/zuanshixunzhan.png"};
constexpr int kMedalCount = 5;
// Below the second medal every score is the first medal's; each medal spans
// 400 points of four 100-point grades, from the lowest up.
constexpr long long kFirstMedalBase = 800;
constexpr long long kSecondMedalFrom = 1200;
constexpr long long kMedalSpan = 400;
constexpr long long kGradeSpan = 100;
constexpr const char* kGrades[] = {"IV", "III", "II", "I"};
constexpr long long kGradeCount = 4;

template <class T>
void show(const engine::RefPtr<T>& node, bool visible) {
    PopupSupport::show(node, visible);
}

void showChallenge(const engine::RefPtr<engine::ControlButton>& button, bool on) {
    if (!button) return;
    // Enabling and showing go together, so a hidden button cannot take a tap.
    button->setEnabled(on);
    button->setVisible(on);
}

}  // namespace

PvPRankingItem::Medal PvPRankingItem::medalOf(int score) {
    // The wider type keeps the subtractions below from overflowing for scores near the lower int
    // limit.
    const long long points = score;
    // A score of 1650 gives (1650 - 1200) / 400 + 1 = 2, the third medal, and (1650 - 800 - 800) /
    // 100 = 0, grade IV. A score of 1199 stays on the first medal with 399 / 100 = 3, grade I.
    long long medal = 0;
    if (points >= kSecondMedalFrom)
        medal = std::min<long long>((points - kSecondMedalFrom) / kMedalSpan + 1, kMedalCount - 1);
    long long grade = (points - kFirstMedalBase - medal * kMedalSpan) / kGradeSpan;
    // Scores under 800 would give a negative grade and stay at IV; scores past the last medal's
    // span, from 2800 up, stay at I.
    grade = std::max<long long>(0, std::min(grade, kGradeCount - 1));
    return {kMedals[medal], kGrades[grade]};
}

const char* PvPRankingItem::classPicture(int party) {
    // Classes count from 1, so 1 is the first picture and 5 the last. Null tells the caller to
    // leave the picture as it is.
    if (party < 1 || party > static_cast<int>(std::size(kClassPictures))) return nullptr;
    return kClassPictures[party - 1];
}

PvPRankingItem* PvPRankingItem::create() {
    return engine::create<PvPRankingItem>();
}

PvPRankingItem* PvPRankingItem::Load() {
    return engine::LayoutReader::read<PvPRankingItem>("PvPRankingItm");
}

void PvPRankingItem::setPvPRankingItem(int list, const PvPItemData& entry) {
    // Set before ResetType, which compares it with the local user id; a challenge later sends it
    // as the enemy.
    m_uid = entry.uid;
    if (m_userName_LB) m_userName_LB->setString(entry.uname);
    if (m_userLv_LBBM) m_userLv_LBBM->setString("Lv." + std::to_string(entry.lv));
    if (const char* picture = classPicture(entry.party)) PopupSupport::showFrame(m_sprPic.get(), picture);
    // Entries count from 0 and SetRanking from 1, so ranking 0 becomes rank 1 with the first
    // badge.
    SetRanking(saturatedAdd(entry.ranking, 1));
    ResetType(list);
    Medal medal = medalOf(entry.score);
    PopupSupport::showFrame(m_sprScoreMedal.get(), medal.picture);
    if (m_labBMScoreName) {
        m_labBMScoreName->setString(medal.grade);
        m_labBMScoreName->setVisible(true);
    }
}

void PvPRankingItem::SetRanking(int rank) {
    if (m_rankNum_LBBM)
        m_rankNum_LBBM->setString(GameRes::resGetUIMessage("PvPRankingItm2", true) + " " +
                                  std::to_string(rank));
    // Ranks 1 to 3 show a badge in place of the number; any other rank, 0 and below included,
    // shows the number.
    const bool badged = rank >= 1 && rank <= kBadgedRanks;
    if (badged) PopupSupport::showFrame(m_topSpr.get(), kBadges[rank - 1]);
    show(m_topSpr, badged);
    show(m_rankNum_LBBM, !badged);
}

void PvPRankingItem::ResetType(int list) {
    // The ranking list offers the challenge and the total list shows the class picture. Any other
    // list number leaves both as they were.
    if (list == PvPScene::kRankingList) {
        showChallenge(m_btnChallenge, true);
        showPicture(false);
    } else if (list == PvPScene::kTotalList) {
        showChallenge(m_btnChallenge, false);
        showPicture(true);
    }
    std::shared_ptr<ClientLogic> logic = DC();
    // The own row is handled last so that it overrides the list's choice: players get no button
    // against themselves in either list.
    if (!logic || m_uid != logic->getUserId()) return;
    PopupSupport::showFrame(m_BackSpr.get(), kOwnRowPicture);
    showChallenge(m_btnChallenge, false);
    showPicture(true);
}

void PvPRankingItem::showPicture(bool visible) {
    show(m_sprPicBack, visible);
    show(m_sprPic, visible);
    show(m_sprPicFrame, visible);
}

PvPScene* PvPRankingItem::screen() const {
    // The row sits in the list's container, the container in the scroll view and the scroll view
    // in the screen. A missing link, as on a detached row, gives null.
    engine::Node* list = getParent();
    engine::Node* scroll = list ? list->getParent() : nullptr;
    return scroll ? dynamic_cast<PvPScene*>(scroll->getParent()) : nullptr;
}

// ---- The offline challenge ----

void PvPRankingItem::onChallenge(engine::Ref*) {
    PvPScene* pvp = screen();
    std::shared_ptr<ClientLogic> logic = DC();
    // Once a challenge's battle is asked for, no second one goes out.
    if (!pvp || !logic || pvp->isChallengeStarted()) return;
    // With no challenge left the player gets a message and no request goes out.
    if (pvp->getChallengeTime() < 1) {
        MessageBox2::onSetMessage(GameRes::resGetUIMessage("OffLinePvPEmpty", true), pvp, true, "", nullptr);
        return;
    }
    engine::Audio::getInstance()->playEffect(kButtonSound);
    WebRequest(WebRequest::Host::Game, kGameService, "OffLinePvP")
        .field("sender_uid", logic->getUserId())
        .field("enemy_uid", m_uid)
        .overlay(pvp)
        .send(this, &PvPRankingItem::OffLinePvPResult);
}

void PvPRankingItem::OffLinePvPResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.root();
    const TiXmlElement* table = root->FirstChildElement("Table");
    // Looked up again because the row may have left the screen while the request was out.
    PvPScene* pvp = screen();
    std::shared_ptr<ClientLogic> logic = DC();
    GameApp* app = GameApp::App();
    if (!table || !pvp || !logic || !app) return;
    switch (WebAnswer::childInt(root, "result")) {
        case kChallengeAccepted: {
            // The flag is set only by an accepted answer, so requests from two taps can be out
            // together. The first accepted one starts the battle and the later one stops here.
            if (pvp->isChallengeStarted()) return;
            // The answer is read into a new role with a new card manager, apart from the player's
            // own role, which is selected below.
            auto opponent = std::make_shared<Role>();
            logic->readRole(table, opponent, std::make_shared<CardManager>());
            auto select = REQ_SelectRole::create();
            select->role = logic->getOwnRole();
            app->sentToServer(select);
            auto create = REQ_CreateBattle::create();
            create->mode = kStoredTeamMode;
            create->opponentRole = opponent;
            app->sentToServer(create);
            app->sentToServer(REQ_StartBattle::create());
            // Set once all three requests are handed over; from then on onChallenge stops early on
            // every row of this screen.
            pvp->setChallengeStarted();
            break;
        }
        // The server can refuse even though the screen's own count passed the check in
        // onChallenge, so the same message is needed here.
        case kNoChallengeLeft:
            MessageBox2::onSetMessage(GameRes::resGetUIMessage("OffLinePvPEmpty", true), pvp, true, "",
                                      nullptr);
            break;
        default:
            break;
    }
}

// ---- Layout ----

bool PvPRankingItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rankNum_LBBM", m_rankNum_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "userName_LB", m_userName_LB);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprScoreMedal", m_sprScoreMedal);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMScoreName", m_labBMScoreName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "userLv_LBBM", m_userLv_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnChallenge", m_btnChallenge);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "BackSpr", m_BackSpr);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "topSpr", m_topSpr);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicBack", m_sprPicBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicFrame", m_sprPicFrame);
    return false;
}

engine::Selector<engine::Ref*> PvPRankingItem::resolveControlSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onChallenge") return engine::selector(this, &PvPRankingItem::onChallenge);
    return {};
}

void PvPRankingItem::restoreLayout() {
    // The own-row background is set only for the local user, and a class outside 1 to 5 sets no
    // picture. Without this step a reused row would keep both from its former entry.
    if (m_BackSpr && m_laidOutBack) m_BackSpr->setDisplayFrame(m_laidOutBack.get());
    if (m_sprPic && m_laidOutPicture) m_sprPic->setDisplayFrame(m_laidOutPicture.get());
    show(m_labBMScoreName, false);
}

void PvPRankingItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The layout's frames are kept before an entry can replace them, since restoreLayout has no
    // other source for them.
    if (m_BackSpr) m_laidOutBack = m_BackSpr->displayFrame();
    if (m_sprPic) m_laidOutPicture = m_sprPic->displayFrame();
    // The grade label stays hidden until setPvPRankingItem has a score to show.
    show(m_labBMScoreName, false);
}
