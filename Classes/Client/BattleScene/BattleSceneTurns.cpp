// Turn flow on the battle screen: the turn banner and round title, the
// dimmed waiting side, the turn clock, the move hint, automatic play, the
// tutorial's arrow tips and the scripted first battle's pauses.
#include <cstdio>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/BattleSceneSupport.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Tutorial.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {
constexpr const char* kOurTurn = "n_wofanghuihezi.png";
constexpr const char* kTheirTurn = "n_difanghuihezi.png";
constexpr const char* kRoundTitle = "huihekaishizi.png";
constexpr const char* kDemoBanner = "juqinzhanyizi.png";
constexpr const char* kArrow = "ui/commonui/arrow.png";
constexpr float kNoticeRise = 50;
constexpr float kTitleRise = 120;
constexpr float kDigitX = 200;
constexpr float kTensX = 160;
constexpr float kTitleSlide = 50;
constexpr float kArrowBob = 10;
constexpr int kLastEarlyHintStep = 50;
constexpr int kNoHintStep = 37;
constexpr int kClockTutorialStep = 40;
constexpr int kNoArrowStep = 51;
constexpr int kSkillListStep = 38;
// White leaves a sprite's own colours as they are; 150 out of 255 brings each channel down to
// about 59 percent.
const Color3B kFull{255, 255, 255};
const Color3B kDim{150, 150, 150};
}  // namespace

// ---- Arrival and playing ----

void BattleScene::onEventS2CChangeTurn(NTF_ChangeTurn* ev) {
    if (m_battleOver) return;
    std::shared_ptr<Role> current = widget_client::currentRole();
    // m_turnRoleId still names the role whose turn is ending, because runChangeTurn replaces it
    // only when the record plays. The arrow is thus hidden when the player's own turn ends.
    if (m_arrowTip && current && m_turnRoleId == current->m_objectId) m_arrowTip->setVisible(false);
    m_board->endEliminateTip();
    // State 0 keeps runHint from showing a move until endChangeTurn sets the state for the new
    // turn.
    m_hintState = 0;
    sideDark();
    auto turn = std::make_shared<CNventCache>(CNventCache::NC_CHANGETURN);
    turn->m_turn = std::make_shared<ProssChangeTurn>(ProssChangeTurn{ev->roleId, ev->round});
    queue(turn);
}

// Whose turn it is, by the acting role's side: the local player's side is
// ours, whatever ids the server gave the roles.
bool BattleScene::isOurTurn(int roleId) const {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> role = fight ? fight->findRole(roleId) : nullptr;
    // An id that matches no role counts as not ours.
    return role && sideIndex(*role) == 0;
}

// Plays a queued turn change: moves the battle copy to the new side, round and role, clears the
// last turn's selection, restarts the clock and starts the banner. The record is not popped here
// on the normal path; endChangeTurn does that after the banner.
void BattleScene::runChangeTurn(int roleId, int round) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> role = fight ? fight->findRole(roleId) : nullptr;
    if (!role) {
        engine::log("turn change for role %d dropped: no such role", roleId);
        // No banner starts on this path, so endChangeTurn would not run for this record. It has to
        // be popped here.
        m_board->popNventCache(CNventCache::NC_CHANGETURN, 0, nullptr);
        return;
    }
    fight->m_currentSide = role->m_side;
    fight->m_round = round;
    if (std::shared_ptr<Team> team = fight->getTeam(role->m_side)) {
        for (size_t i = 0; i < team->m_roles.size(); ++i) {
            if (team->m_roles[i] == role) fight->m_currentRoleIndex = static_cast<int>(i);
        }
    }
    // Must be set before showChangeTurnTitle, which compares it with the first turn's role.
    m_turnRoleId = roleId;
    // On one device the acting side's player holds it.
    if (logic && logic->isHotSeat()) logic->setLocalPlayerId(role->m_pid);
    // The lock is cancelled while the selection can still be reached through m_selectControl; the
    // reset follows.
    if (ActiveSelection* locked = m_selectControl.getLocked()) locked->cancleLock();
    m_selectControl.reset();
    m_turnTime = kTurnSeconds;
    // Zero means that no first role is known yet, so the first turn of round 1 sets this and the
    // later ones leave it alone.
    if (round == 1 && m_firstTurnRoleId == 0) m_firstTurnRoleId = roleId;
    showChangeTurnTitle(isOurTurn(roleId));
    if (Tutorial::getTutorialStep() == 0) setDemoBattleEff();
    runScriptedBattle();
    // Raised after runScriptedBattle, which therefore sees the number of turns played before this
    // one: 0 at the first change, 1 at the second.
    ++m_turnCount;
}

void BattleScene::showChangeTurnTitle(bool ours) {
    const Size& size = getContentSize();
    const Point centre(size.width / 2, size.height / 2);
    // Built once, fully transparent, and reused for later turns with only the picture swapped.
    if (!m_noticeSprite) {
        m_noticeSprite = battle_scene::spriteOf(kOurTurn);
        addChild(m_noticeSprite.get());
        m_noticeSprite->setOpacity(0);
        m_noticeSprite->setPosition(centre + Point(0, kNoticeRise));
    }
    // Each return of the role that opened round 1 brings the title. If role 7 went first and role
    // 9 second, the title shows on 7's turns and not on 9's.
    if (m_turnRoleId == m_firstTurnRoleId) showRoundTitle();
    if (!ours) {
        m_board->endEliminateTip();
        m_idleTime = 0;
        battle_scene::showPicture(m_noticeSprite.get(), kTheirTurn);
    } else {
        battle_scene::showPicture(m_noticeSprite.get(), kOurTurn);
        // A skill description left open as our turn begins leads straight to preUseSkill. The
        // local role's skills are searched first, and the opponent's only when that fails and the
        // current role passes hasSteal.
        if (m_skillDesc) {
            std::shared_ptr<Role> local = widget_client::localRole();
            std::shared_ptr<Role> current = widget_client::currentRole();
            std::shared_ptr<Battle> fight = battle();
            int id = m_skillDesc->getSkillId();
            std::shared_ptr<Skill> skill = local ? local->findSkill(id, true) : nullptr;
            if (!skill && current && hasSteal(*current) && fight) {
                if (std::shared_ptr<Role> enemy = fight->getEnemyRole(current->m_objectId, 0)) {
                    skill = enemy->findSkill(id, true);
                    m_stealMode = true;
                }
            }
            if (skill) preUseSkill(skill);
        }
    }
    // Stops a banner still running from the previous turn, so two sequences do not drive the same
    // sprite.
    m_noticeSprite->stopAllActions();
    m_noticeSprite->runAction(
        Sequence::create(Spawn::create(FadeIn::create(0.3f), ScaleTo::create(0.3f, 1.2f)),
                         ScaleTo::create(0.3f, 1.0f), FadeOut::create(0.6f)));
    // The turn's record stays unpopped until this timer fires endChangeTurn.
    scheduleOnce(&BattleScene::endChangeTurn, kTurnBannerSeconds);
}

// Prepares one digit of the round number. The slot is a reference to the caller's member: the
// first call fills it, later calls reuse the sprite. Old actions are stopped before the position
// is set, or an unfinished slide would carry the digit away from its place.
Sprite* BattleScene::roundDigitSprite(RefPtr<Sprite>& slot, int digit, float dx) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "roundshuzi%d.png", digit);
    if (!slot) {
        slot = battle_scene::spriteOf(picture);
        addChild(slot.get());
    } else {
        slot->stopAllActions();
        battle_scene::showPicture(slot.get(), picture);
    }
    const Size& size = getContentSize();
    // Starts unseen, because showRoundTitle fades the digit in together with the title.
    slot->setOpacity(0);
    slot->setPosition(Point(size.width / 2 + dx, size.height / 2 + kTitleRise));
    return slot.get();
}

void BattleScene::showRoundTitle() {
    std::shared_ptr<Battle> fight = battle();
    if (!fight) return;
    if (m_roundTitle) m_roundTitle->removeFromParentAndCleanup(true);
    m_roundTitle = battle_scene::spriteOf(kRoundTitle);
    addChild(m_roundTitle.get());
    const Size& size = getContentSize();
    m_roundTitle->setOpacity(0);
    m_roundTitle->setPosition(size.width / 2, size.height / 2 + kTitleRise);
    std::vector<Sprite*> shown = {m_roundTitle.get(),
                                  roundDigitSprite(m_roundDigit, fight->m_round % 10, kDigitX)};
    // Round 12 puts the 2 at offset 200 and the 1 at 160. Round 7 shows the single digit at 200
    // and leaves the tens sprite alone.
    if (fight->m_round >= 10)
        shown.push_back(roundDigitSprite(m_roundTens, fight->m_round / 10 % 10, kTensX));
    for (Sprite* part : shown) {
        // Each part slides 50 left while appearing, waits, slides 50 more while fading, then moves
        // back 100 unseen. It ends where it began, after 1.8 seconds.
        part->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.3f, Point(-kTitleSlide, 0)), FadeIn::create(0.3f)),
            DelayTime::create(0.6f),
            Spawn::create(MoveBy::create(0.3f, Point(-kTitleSlide, 0)), FadeOut::create(0.3f)),
            MoveBy::create(0.3f, Point(kTitleSlide, 0)), MoveBy::create(0.3f, Point(kTitleSlide, 0))));
    }
}

void BattleScene::endChangeTurn(float) {
    // runChangeTurn has switched m_currentSide by now, so this is the call that lights the new
    // side and dims the other.
    sideDark();
    m_board->popNventCache(CNventCache::NC_CHANGETURN, 0, nullptr);
    std::shared_ptr<Role> current = widget_client::currentRole();
    if (!current) return;
    // On the player's own turn the arrow returns and state 2 lets runHint count towards a hint. On
    // the other side's turn state 0 keeps hints off.
    if (m_turnRoleId == current->m_objectId) {
        if (m_arrowTip) m_arrowTip->setVisible(true);
        m_hintState = 2;
    } else {
        m_hintState = 0;
    }
    m_idleTime = 0;
}

// ---- The waiting side ----

void BattleScene::tintSide(int index, const Color3B& colour) {
    if (CardBodyUI* body = m_roleHeads[index].get()) {
        if (Sprite* picture = body->GetBody()) picture->setColor(colour);
    }
    for (RefPtr<CreatureCard>& card : m_creatures[index]) {
        CardBodyUI* body = card ? card->GetBody() : nullptr;
        if (!body) continue;
        body->setColor(colour);
        if (Sprite* picture = body->GetBody()) picture->setColor(colour);
    }
    for (RefPtr<SkillButton>& button : m_skills[index]) {
        if (Sprite* icon = button ? button->getSkillIcon() : nullptr) icon->setColor(colour);
    }
}

void BattleScene::sideDark() {
    std::shared_ptr<Battle> fight = battle();
    if (!fight) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> own = logic ? logic->getOwnRole() : nullptr;
    // Without an own role this is false, so the player's side and the board are dimmed as on the
    // other side's turn.
    bool ours = own && fight->m_currentSide == own->m_side;
    tintSide(ours ? 0 : 1, kFull);
    tintSide(ours ? 1 : 0, kDim);
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (CBejeweledC* gem = m_board->getBejeweled(x, y)) gem->setColor(ours ? kFull : kDim);
        }
    }
    if (m_qipanguang) m_qipanguang->setVisible(ours);
}

// ---- Clock and hint ----

void BattleScene::runTurnClock(float dt) {
    m_turnTime -= dt;
    if (m_turnTime > 0) {
        // The cast cuts off the fraction: 12.9 seconds left reads 12, and the last second reads 0.
        if (m_roundTimeLB) m_roundTimeLB->setString(std::to_string(static_cast<int>(m_turnTime)));
        return;
    }
    // Restarted before the checks below, so an expired clock is handled once and not again on the
    // next tick; another full turn time has to pass first.
    m_turnTime = kTurnSeconds;
    if (m_roundTimeLB) m_roundTimeLB->setString("0");
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> acting = fight ? fight->getCurrentRole() : nullptr;
    std::shared_ptr<Role> local = widget_client::localRole();
    // Only the acting side's own client asks for the change, for a role with summon level 0 and
    // from tutorial step 41 on. A null acting role also stands for a missing battle, which is why
    // fight can be read below.
    if (!acting || !local || acting->m_summonLevel != 0 || local->m_side != acting->m_side ||
        Tutorial::getTutorialStep() <= kClockTutorialStep)
        return;
    auto timeout = REQ_ChangeTurn::create();
    timeout->side = local->m_side;
    timeout->round = fight->m_round;
    logic->sentToServer(timeout);
}

void BattleScene::runHint(float dt) {
    m_idleTime += dt;
    int step = Tutorial::getTutorialStep();
    float delay = step <= kLastEarlyHintStep ? kHintDelayEarly : kHintDelayLate;
    // Step 50 still uses the early delay and step 51 the late one. Step 37 gets no hint at all,
    // however long the player waits.
    if (m_idleTime <= delay || m_hintState != 2 || step == kNoHintStep) return;
    eliTips();
    // Set even when eliTips finds nothing to show, so the search is not repeated every tick.
    // runEliminate or the next own turn brings the state back to 2.
    m_hintState = 1;
    m_idleTime = 0;
}

// The weights come from the battle's copy of the player's role, which
// holds the mana the server reported.
void BattleScene::eliTips() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = widget_client::currentRole();
    if (!role && logic) role = logic->getLocalRole();
    if (!role) return;
    std::optional<CCXYZ2> best = m_board->seekEliminateBest(0, CBejeweledBoardC::colorAdviceFor(*role));
    if (!best) return;
    // The hint must be a swap of two stones side by side or one above the other: (2,3) with (2,4)
    // passes, while the diagonal (2,3) with (3,4) does not.
    bool neighbours = (best->x1 == best->x2 && std::abs(best->y1 - best->y2) == 1) ||
                      (best->y1 == best->y2 && std::abs(best->x1 - best->x2) == 1);
    if (!neighbours) return;
    m_board->endEliminateTip();
    m_board->eliminateTip(*best);
}

// ---- Automatic play ----

void BattleScene::onHosting(Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> local = widget_client::localRole();
    if (!local) return;
    auto handOver = REQ_BackControl::create();
    handOver->roleId = local->m_objectId;
    logic->sentToServer(handOver);
    // The same request is sent for switching on and off, and the flag flips at once without
    // waiting for a reply.
    local->m_autoPlay = !local->m_autoPlay;
}

// ---- Arrow tips ----

void BattleScene::onSetAutoArrowTips(const Point& point, int kind) {
    std::shared_ptr<ClientLogic> logic = DC();
    int step = Tutorial::getTutorialStep();
    if (!logic || step >= kNoArrowStep || step == kSkillListStep) return;
    // While a tip of kind 2 is set, further requests of kind 1 or 2 are ignored and the arrow
    // stays where it is. Other kinds still move it.
    if (logic->getArrowTipState() == 2 && (kind == 1 || kind == 2)) return;
    if (!m_arrowTip) {
        Texture2D* texture = findTexture2D(kArrow);
        m_arrowTip = texture ? Sprite::createWithTexture(texture) : Sprite::create();
        addChild(m_arrowTip.get(), 1);
    }
    logic->setArrowTipState(kind);
    m_arrowTip->stopAllActions();
    // With the sprite's usual centre anchor this puts the arrow's top edge at the point: for a
    // height of 40 and y 300 the centre goes to 280.
    m_arrowTip->setPosition(point.x, point.y - m_arrowTip->getContentSize().height / 2);
    m_arrowTip->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(0.3f, Point(0, kArrowBob)), MoveBy::create(0.3f, Point(0, -kArrowBob)))));
}

void BattleScene::onHideAutoArrowTips(int kind) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Each kind can take down only its own tip, so a late hide for kind 1 does not remove an arrow
    // since claimed by kind 2.
    if (!m_arrowTip || !logic || logic->getArrowTipState() != kind) return;
    m_arrowTip->removeFromParentAndCleanup(true);
    m_arrowTip = nullptr;
    // The state equals kind here, so it returns to 0 unless the caller is hiding kind -1, which is
    // kept.
    if (logic->getArrowTipState() != -1) logic->setArrowTipState(0);
}

// ---- The scripted first battle ----

void BattleScene::setDemoBattleEff() {
    if (m_demoEffect) m_demoEffect->removeFromParentAndCleanup(true);
    m_demoEffect = battle_scene::spriteOf(kDemoBanner);
    const Size& window = Director::getInstance()->getWinSize();
    m_demoEffect->setPosition(window.width / 2, window.height / 2);
    m_demoEffect->setVisible(true);
    addChild(m_demoEffect.get());
    auto* pulse = Spawn::create(FadeIn::create(1.0f), ScaleBy::create(1.0f, 1.5f));
    // Running the pulse backwards undoes both the fade and the 1.5 scale, so the banner is back at
    // its starting size each time the loop repeats.
    m_demoEffect->runAction(RepeatForever::create(Sequence::create(pulse, pulse->reverse())));
}

// Steps 1 to 7 advance at the turn changes and wait for the player's resume.
void BattleScene::runScriptedBattle() {
    int step = Tutorial::getTutorialStep();
    // The battle's first turn change never pauses, since m_turnCount is still 0 then.
    if (m_turnCount == 0 || step < 1 || step > 7) return;
    // Step 7 holds until eight turns have been counted, so it advances at the ninth turn change at
    // the earliest; the steps before it move on at each one.
    if (step == 7 && m_turnCount < 8) return;
    Tutorial::onSetTutorial(this, step + 1);
    pauseForTutorial();
}

void BattleScene::pauseForTutorial() {
    if (m_btnResume) {
        m_btnResume->setVisible(true);
        m_btnResume->setEnabled(true);
        m_btnResume->setOpacity(255);
    }
    // Pausing the director also halts actions and timers, so the turn banner and its endChangeTurn
    // wait until play resumes. That is why the button is shown at full opacity directly: a fade
    // would not run.
    Director::getInstance()->pause();
}
