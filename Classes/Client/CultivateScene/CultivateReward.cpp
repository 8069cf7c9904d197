/*
 * Fills the training result popup and plays the experience gain of the role and of up to kPlaces
 * cards as bar animations. setCultivateReward gives each owner a CultivateActionData through
 * startBar; setExpPgsAct then animates one level's worth, and setExpPgsActCallBack either raises
 * the level and starts the next step or ends the bar. The records live in m_actions while the
 * running actions hold plain pointers to them, so a bar has to be stopped before its record is
 * replaced or freed. The layout must be loaded first, since that creates the bars. While visible,
 * the popup also scatters short-lived sparkles over its background.
 */
#include "Client/CultivateScene/CultivateReward.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActScene/ActPortraits.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CultivateScene/CultivateBar.h"
#include "Client/WebAnswer.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/ProgressFromTo.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CultivateScene/CultivateReward";
constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
constexpr float kCardX = 68;
constexpr float kCardY = 85;
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 640;
constexpr float kSparkleGrow = 1.6f;
constexpr float kSparkleFade = 0.8f;

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// The layout may lack a label, so the text helpers and the visibility helper below accept null.
void setText(engine::LabelTTF* label, const std::string& value) {
    if (label) label->setString(value);
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A requirement under 1 (a role past the level table, a card at level 0)
// shows a full bar rather than dividing by it.
float barPercent(int exp, int requirement) {
    if (requirement < 1) return 100;
    return static_cast<float>(exp) * 100.0f / static_cast<float>(requirement);
}

// What a raid takes: 30 % of the role's or the card's training total.
int roleLoss(int level) {
    // Multiplying before dividing keeps the integer result exact for longer: a role at level 10
    // loses 3000 * 3 / 10 = 900.
    return (100 * level + 2000) * 3 / 10;
}

int cardLoss(int level) {
    // The fraction is dropped: a card at level 5 loses 165 / 10 = 16.
    return (level + 50) * 3 / 10;
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

}  // namespace

CultivateReward* CultivateReward::create() {
    return engine::create<CultivateReward>();
}

bool CultivateReward::init() {
    if (!engine::Touchable<engine::Sprite>::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// Each star doubles the requirement: level 3 with 4 stars needs 30 * 8 = 240. A star of 0 gives a
// factor of one half, which the cast turns into 0.
int CultivateReward::getReqExp(int level, int star) {
    return level * 10 * static_cast<int>(std::pow(2, star - 1));
}

// A record exists exactly as long as its bar has steps to play, so the filled entries are the
// running bars.
int CultivateReward::runningBars() const {
    return static_cast<int>(
        std::count_if(m_actions.begin(), m_actions.end(),
                      [](const std::unique_ptr<CultivateActionData>& a) { return a != nullptr; }));
}

// Starts a fresh result over whatever the popup showed before. Text that is empty or does not
// parse leaves no card filled, and every place is then cleared; without a local role the role's
// part is left untouched.
void CultivateReward::setCultivateReward(int userExp, int cardExp, int type, int beLoot,
                                         const std::string& cardText) {
    const bool raided = beLoot != 0;
    int filled = 0;
    if (!cardText.empty()) {
        TiXmlDocument document;
        std::string error;
        if (WebAnswer::parse(cardText, document, error) && document.RootElement()) {
            for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Card");
                 element && filled < kPlaces; element = element->NextSiblingElement("Card")) {
                // Places fill in document order, not by slot number. An element without a slot
                // yields -1, which still takes up a place but leaves it blank.
                fillCard(filled++, xml::intOr(element, "slot", -1), cardExp, raided);
            }
        }
    }
    for (int k = filled; k < kPlaces; ++k) clearPlace(k);

    // This sprite's visibility is also how setExpPgsActCallBack later knows that the result
    // includes a raid.
    show(m_sprBeLoot.get(), raided);
    show(m_lbmLose.get(), false);
    if (std::shared_ptr<Role> role = localRole()) {
        PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(role->m_party));
        setText(m_lbmLv.get(), std::to_string(role->m_level));
        setText(m_lbmExp.get(), text("CultivateRewardExp") + std::to_string(role->m_exp));
        if (m_roleBar)
            m_roleBar->setPercentage(barPercent(role->m_exp, GameRes::resFindLevelUpExp(role->m_level)));
        if (m_roleGhost) m_roleGhost->setPercentage(0);
        // The stored experience and level are the starting point, and the gain is animated on top
        // of them.
        startBar(userExp, role->m_exp, role->m_level, kRoleLevelCap, CultivateActionData::kRole);
        if (raided) {
            setText(m_lbmLose.get(),
                    text("CultivateRewardLose") + "-" + std::to_string(roleLoss(role->m_level)));
            show(m_lbmLose.get(), true);
        }
    }
    // A type other than 1 or 2 leaves both labels as they were.
    if (type == 1) {
        setText(m_lbmType.get(), text("CultivateRewardType1"));
        setText(m_lbmTypeMsg.get(), "");
    } else if (type == 2) {
        setText(m_lbmType.get(), text("CultivateRewardType2"));
        setText(m_lbmTypeMsg.get(), text("CultivateRewardTypeMsg"));
    }
    setVisible(true);
}

// Clearing comes first, so a slot of -1 or a card that can't be found leaves the place blank.
// Otherwise the place gets its card widget, level and experience, and its bar starts. The place
// must be below kPlaces.
void CultivateReward::fillCard(int place, int slot, int cardExp, bool raided) {
    clearPlace(place);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<CardData> card =
        logic && slot >= 0 ? logic->GetCardManager()->FindLocalCard(slot) : nullptr;
    if (!card) return;
    if (m_placePos[place]) {
        if (CreatureCard* widget = CardManager::CreateCreCardByData(card, false, false)) {
            widget->setPosition(kCardX, kCardY);
            m_placePos[place]->addChild(widget);
            m_placeCards[place] = widget;
        }
    }
    setText(m_placeLv[place].get(), std::to_string(card->m_level));
    show(m_placeLv[place].get(), true);
    setText(m_placeExp[place].get(), text("CultivateRewardExp") + std::to_string(card->m_exp));
    show(m_placeExp[place].get(), true);
    if (m_placeBar[place]) m_placeBar[place]->setPercentage(barPercent(card->m_exp, 10 * card->m_level));
    // The level cap grows with the half stars: 4 of them allow level 5 * 4 + 10 = 30, unless
    // kCardLevelCap is lower.
    startBar(cardExp, card->m_exp, card->m_level, std::min(5 * card->m_semiPentacle + 10, kCardLevelCap),
             place);
    if (raided) {
        setText(m_placeLose[place].get(),
                text("CultivateRewardLose") + "-" + std::to_string(cardLoss(card->m_level)));
        show(m_placeLose[place].get(), true);
    }
}

// A place without a trained card this time shows nothing of an earlier one.
void CultivateReward::clearPlace(int place) {
    // The pointer is emptied after removal, so clearing the place again does not remove the widget
    // twice.
    if (m_placeCards[place]) {
        m_placeCards[place]->setAnimationManager(nullptr);
        m_placeCards[place]->removeFromParent();
        m_placeCards[place] = nullptr;
    }
    show(m_placeLv[place].get(), false);
    show(m_placeExp[place].get(), false);
    show(m_placeLose[place].get(), false);
    if (m_placeBar[place]) {
        // Stopping the bar has to precede the reset at the end: its sequence ends in a callback
        // that would otherwise receive the freed record.
        m_placeBar[place]->stopAllActions();
        m_placeBar[place]->setPercentage(0);
    }
    if (m_placeGhost[place]) {
        m_placeGhost[place]->stopAllActions();
        m_placeGhost[place]->setPercentage(0);
    }
    // Entry 0 belongs to the role (target -1), so place 0 uses entry 1 and place 3 uses entry 4.
    m_actions[static_cast<size_t>(place + 1)].reset();
}

// Replaces any animation the target still has. The old actions are stopped before the old record
// is destroyed by the assignment below, because their callback points to it.
void CultivateReward::startBar(int gain, int exp, int level, int cap, int target) {
    if (engine::ProgressTimer* bar = barOf(target)) bar->stopAllActions();
    if (engine::ProgressTimer* ghost = ghostOf(target)) ghost->stopAllActions();
    auto action = std::make_unique<CultivateActionData>();
    action->gainLeft = gain;
    action->exp = exp;
    action->level = level;
    action->levelCap = cap;
    action->target = target;
    CultivateActionData* running = action.get();
    m_actions[static_cast<size_t>(target + 1)] = std::move(action);
    // This comes last because setExpPgsAct may end the bar at once and free the record.
    setExpPgsAct(running);
}

// A card needs ten times its level, 70 at level 7, while the role's requirement comes from the
// level table.
int CultivateReward::requirementOf(int target, int level) {
    return target == CultivateActionData::kRole ? GameRes::resFindLevelUpExp(level) : 10 * level;
}

// Plays one step, at most up to the end of the current level. A card at level 3 with 20 experience
// and a gain of 25 needs 30, so this step runs from 20 to 30; the callback carries the other 15
// into level 4, where the bar runs from 0 to 15 of 40.
void CultivateReward::setExpPgsAct(CultivateActionData* action) {
    const int requirement = requirementOf(action->target, action->level);
    action->requirement = requirement;
    int from = action->exp;
    int to = action->exp + action->gainLeft;
    if (to > requirement) to = requirement;
    // At the cap no progress is shown: both ends of the step are 0, and so is the label.
    if (action->level >= action->levelCap) from = to = 0;
    // The label jumps to the step's final value at once, while the bar takes kBarSeconds to get
    // there.
    setText(expLabelOf(action->target), text("CultivateRewardExp") + std::to_string(to));
    engine::ProgressTimer* bar = barOf(action->target);
    // Without a bar or a usable requirement there is nothing to animate, so the record is freed
    // here and must not be used after the return.
    if (!bar || requirement < 1) {
        if (bar) bar->setPercentage(100);
        endBar(action);
        return;
    }
    bar->runAction(engine::Sequence::create(
        engine::ProgressFromTo::create(kBarSeconds, barPercent(from, requirement), barPercent(to, requirement)),
        engine::CallFuncND::create(this, &CultivateReward::setExpPgsActCallBack, action)));
}

void CultivateReward::setExpPgsActCallBack(engine::Node*, void* data) {
    auto* action = static_cast<CultivateActionData*>(data);
    // What remains is measured against the requirement of the step just played: 20 + 25 - 30
    // leaves 15. A gain that lands exactly on the requirement leaves 0, so the bar stays full and
    // the level does not rise.
    const int left = action->exp + action->gainLeft - action->requirement;
    if (left > 0) {
        if (action->level >= action->levelCap) {
            endBar(action);
            return;
        }
        ++action->level;
        // The new level starts empty, so the remainder becomes its whole gain.
        action->exp = 0;
        action->gainLeft = left;
        if (engine::LabelTTF* label = levelLabelOf(action->target)) {
            // ScaleBy works relative to the current scale. An unfinished pulse from the previous
            // level is therefore stopped and undone first, or quick level-ups would keep enlarging
            // the label.
            label->stopAllActions();
            label->setScale(1.0f);
            label->setString(std::to_string(action->level));
            label->runAction(engine::Sequence::create(engine::ScaleBy::create(kPulseSeconds, kPulseScale),
                                                      engine::ScaleTo::create(kPulseSeconds, 1.0f)));
        }
        setExpPgsAct(action);
        return;
    }
    // Once the gain has been played, a raided result extends the ghost bar to where the experience
    // would have stood without the loss.
    engine::ProgressTimer* ghost = ghostOf(action->target);
    if (ghost && m_sprBeLoot && m_sprBeLoot->isVisible()) {
        int lost = 0;
        int requirement = 0;
        if (action->target == CultivateActionData::kRole) {
            // The role's own level is read again, so the loss follows the same source as the
            // amount in the lose label.
            const int level = localRole() ? localRole()->m_level : action->level;
            lost = roleLoss(level);
            requirement = GameRes::resFindLevelUpExp(level);
        } else {
            lost = cardLoss(action->level);
            requirement = 10 * action->level;
        }
        // A card at level 4 with 15 experience that lost 16 gets a ghost up to 31 of 40, or 77.5
        // percent. The limit of 100 keeps a larger loss within the bar.
        const float reach = std::min(100.0f, barPercent(action->exp + action->gainLeft + lost, requirement));
        ghost->runAction(engine::ProgressFromTo::create(kBarSeconds, 0, reach));
    }
    endBar(action);
}

// Frees the record, so callers return without touching the action again.
void CultivateReward::endBar(CultivateActionData* action) {
    m_actions[static_cast<size_t>(action->target + 1)].reset();
}

engine::LabelTTF* CultivateReward::expLabelOf(int target) const {
    return target == CultivateActionData::kRole ? m_lbmExp.get() : m_placeExp[target].get();
}

engine::LabelTTF* CultivateReward::levelLabelOf(int target) const {
    return target == CultivateActionData::kRole ? m_lbmLv.get() : m_placeLv[target].get();
}

engine::ProgressTimer* CultivateReward::barOf(int target) const {
    return target == CultivateActionData::kRole ? m_roleBar.get() : m_placeBar[target].get();
}

engine::ProgressTimer* CultivateReward::ghostOf(int target) const {
    return target == CultivateActionData::kRole ? m_roleGhost.get() : m_placeGhost[target].get();
}

// ---- Sparkles ----

void CultivateReward::onEnter() {
    // Per-frame updates are tied to being on stage: onExit takes back what is scheduled here.
    engine::Touchable<engine::Sprite>::onEnter();
    scheduleUpdate();
}

void CultivateReward::onExit() {
    unscheduleUpdate();
    engine::Touchable<engine::Sprite>::onExit();
}

void CultivateReward::update(float dt) {
    // The sparkle timer stands still while the popup is hidden.
    if (!isVisible()) return;
    m_sparkleTimer += dt;
    if (m_sparkleTimer > kSparkleEvery) {
        setParticleAni();
        // Restarting from 0 drops any excess time, so a long frame adds one sparkle rather than
        // several.
        m_sparkleTimer = 0;
    }
}

// Adds one sparkle at a random spot that grows by a full scale unit while fading in and out, then
// removes itself. The two fades of 0.8 seconds together last as long as the growth of 1.6.
void CultivateReward::setParticleAni() {
    if (!m_sprBack) return;
    engine::Sprite* sparkle = engine::Sprite::create();
    PopupSupport::showFrame(sparkle, kSparkle);
    // Separate variables fix the order of the random draws, which would be unspecified among the
    // arguments of one call.
    const long a = lrand48();
    const long b = lrand48();
    const long c = lrand48();
    sparkle->setPosition(static_cast<float>(a % kScreenWidth), static_cast<float>(b % kScreenHeight));
    // The starting scale lies between 0 and 0.49: a draw of 137 gives 0.37, and the sparkle ends
    // at 1.37.
    const float scale = static_cast<float>(c % 50) / 100.0f;
    sparkle->setScale(scale);
    sparkle->setOpacity(0);
    m_sprBack->addChild(sparkle);
    engine::FadeIn* fade = engine::FadeIn::create(kSparkleFade);
    sparkle->runAction(engine::Spawn::create(
        engine::ScaleTo::create(kSparkleGrow, scale + 1),
        engine::Sequence::create(
            fade, fade->reverse(),
            engine::CallFuncND::create(this, &CultivateReward::removeChildCallBack, sparkle))));
}

void CultivateReward::removeChildCallBack(engine::Node*, void* sprite) {
    static_cast<engine::Node*>(sprite)->removeFromParent();
}

// ---- Touches and layout ----

bool CultivateReward::onTouchBegan(engine::Touch*) {
    // The position is not checked, so the visible popup claims touches that begin anywhere.
    return isVisibleInTree();
}

void CultivateReward::onDone(engine::Ref*) {
    if (!isVisible()) return;
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // The popup is only hidden, which lets the next setCultivateReward fill and show the same
    // object.
    setVisible(false);
}

bool CultivateReward::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int i = 0; i < kPlaces; ++i) {
        // Layout names count from 1 and places from 0, so "lbmExp1" belongs to place 0. The same
        // names without a number belong to the role.
        const std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbmExp" + n).c_str(), m_placeExp[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbmLv" + n).c_str(), m_placeLv[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbmLose" + n).c_str(), m_placeLose[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprPos" + n).c_str(), m_placePos[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprExpBar" + n).c_str(), m_placeExpBar[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmLv", m_lbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmExp", m_lbmExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmType", m_lbmType);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmTypeMsg", m_lbmTypeMsg);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmDone", m_lbmDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmLose", m_lbmLose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack", m_sprBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprExpBar", m_sprExpBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBeLoot", m_sprBeLoot);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnDone", m_btnDone);
    return false;
}

engine::Selector<engine::Ref*> CultivateReward::resolveControlSelector(engine::Ref*,
                                                                       const std::string& selectorName) {
    if (selectorName == "onDone") return engine::selector(this, &CultivateReward::onDone);
    return {};
}

// Runs once the members are bound, because the bars need their holder sprites. A missing holder
// gives a null bar, which the other methods check for.
void CultivateReward::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setText(m_lbmDone.get(), text("CultivateRewardDone"));
    if (m_btnDone) m_btnDone->setTouchPriority(kButtonPriority);
    // The ghost bars go in first so that they lie under the real ones.
    m_roleGhost = CultivateBar::create(m_sprExpBar.get(), CultivateBar::kGhostFrame);
    m_roleBar = CultivateBar::create(m_sprExpBar.get(), CultivateBar::kFrame);
    for (int i = 0; i < kPlaces; ++i) {
        m_placeGhost[i] = CultivateBar::create(m_placeExpBar[i].get(), CultivateBar::kGhostFrame);
        m_placeBar[i] = CultivateBar::create(m_placeExpBar[i].get(), CultivateBar::kFrame);
    }
    // The popup stays hidden until setCultivateReward has a result to show.
    setVisible(false);
}
