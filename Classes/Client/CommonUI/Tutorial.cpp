/*
 * Plays the tutorial as an overlay that leads the player through the pages of one step.
 * onSetTutorial replaces any live overlay, reports the step to the server and turns to the first
 * page; each turn reads the next page's data into m_page and lays out pictures, text, pointer and
 * shelter from it. Touches in the pointer's area, a finished drag or the Next button turn the
 * page, and a missing page ends the step. Step and page are static and outlive the overlay. Ending
 * the map step goes on to two web requests, the second of which can start a battle.
 */
#include "Client/CommonUI/Tutorial.h"

#include <tinyxml.h>

#include <cmath>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/TutorialLoop.h"
#include "Client/GameAnimationManager.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/StepEvent.h"
#include "Model/Task.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/Sequence.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/Tutorial";
constexpr const char* kGameService = "velmora.asmx";
constexpr float kPi = 3.1415926f;

// The first and second skill of the player's class: the drag onto their
// colour's gems (steps 29 and 37) and their row in the skill list (30, 38).
constexpr int kFirstSkillDragStep = 29;
constexpr int kSecondSkillDragStep = 37;
constexpr int kFirstSkillRowStep = 30;
constexpr int kSecondSkillRowStep = 38;

// Where a drag onto the gems of a colour starts, the arrow above it and
// where it ends.
struct ColourPlace {
    // Compared for equality with the keys of a skill's cost map.
    int colour;
    engine::Point pointer;
    engine::Point arrow;
    engine::Point target;
};
// The arrow stands at the pointer plus (5, -30) in each row, and the target lies 80 to 83 units
// away along one axis: the first row drags from x 518 to 438 at the same height.
const ColourPlace kColourPlaces[] = {
    {0x1, {518, 525}, {523, 495}, {438, 525}},        {0x100, {356, 199}, {361, 169}, {276, 199}},
    {0x1000, {600, 280}, {605, 250}, {681, 280}},     {0x1000000, {437, 202}, {442, 172}, {437, 119}},
    {0x10000000, {600, 525}, {605, 495}, {600, 443}},
};
constexpr float kSkillRowX = 42;
// One height for each row of the skill list, by row index. A skill further down than the fifth row
// has no place here and keeps the page's own pointer.
const float kSkillRowY[] = {426, 351, 274, 198, 122};

std::string textAttribute(const TiXmlElement* page, const char* name) {
    // A missing attribute becomes an empty text, which clears what the previous page had. Numbers
    // behave differently, see readInt.
    const char* value = page->Attribute(name);
    return value ? value : "";
}

void readInt(const TiXmlElement* page, const char* name, int& value) {
    int read = 0;
    // A missing or unreadable number leaves the value alone, so it carries over from the page
    // before. A page that wants no pointer therefore has to give arrowx and arrowy as 0 if an
    // earlier page of the same overlay set them.
    if (page->QueryIntAttribute(name, &read) == TIXML_SUCCESS) value = read;
}

float side(int value) {
    // Zero stands for a side that was not given, so neither the touch area nor the hole in the
    // shelter can shrink to nothing through it.
    return value != 0 ? static_cast<float>(value) : Tutorial::kDefaultTouchSide;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The skill of the player's class for the step: class x 100 + n.
int classSkillId(const Role& role, int n) {
    // A type outside 1 to 5 counts as class 0. Type 3 with n 2 gives skill 302, type 7 with n 2
    // gives 2.
    int cls = role.m_type >= 1 && role.m_type <= 5 ? role.m_type : 0;
    return cls * 100 + n;
}

}  // namespace

int Tutorial::s_tutorialStep = 0;
int Tutorial::s_tutorialPage = 0;
// Does not keep the overlay alive; its parent does. Users have to check get() for null.
engine::WeakRef<Tutorial> Tutorial::s_tutorial;

Tutorial* Tutorial::create() {
    return engine::create<Tutorial>();
}

Tutorial* Tutorial::Load() {
    // Has to be registered before the read, because the layout reader looks up the loaders of
    // custom node classes by name.
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("TutorialLoop",
                                                                 TutorialLoopLoader::loader());
    return engine::LayoutReader::read<Tutorial>("Tutorial");
}

void Tutorial::setTutorialStep(int step, bool force) {
    // Without force the step only moves forward: at step 30 a call with 29 changes nothing.
    // Nothing is sent to the server here, unlike in setTutorial.
    if (force || step > s_tutorialStep) s_tutorialStep = step;
}

void Tutorial::retTutorialStep() {
    s_tutorialStep = 0;
    s_tutorialPage = 0;
}

void Tutorial::reset() {
    retTutorialStep();
    s_tutorial.reset();
}

void Tutorial::onSetTutorial(engine::Node* parent, int step) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->isInProcess()) return;
    // Runs while s_tutorialStep still holds the old step, since ending a step acts on it:
    // replacing an overlay at kMapMoveStep still sends userEnterMap. After setTutorial the new
    // step would be tested instead.
    if (Tutorial* live = s_tutorial.get()) live->setTutorialStepPageEnd();
    Tutorial* tutorial = Load();
    if (!tutorial) return;
    // The first page turn below can take the overlay off its parent again, so it is held until the
    // end of this call.
    engine::RefPtr<Tutorial> keep(tutorial);
    s_tutorial.reset(tutorial);
    tutorial->setTutorial(step);
    // On its parent before the first page, which may ask for the battle
    // screen's hint; a step without pages takes it off again.
    PopupSupport::centreInWindow(tutorial);
    if (parent) parent->addChild(tutorial);
    // Each step starts at its first page, also after an overlay that went
    // with its screen.
    s_tutorialPage = 0;
    // Counts the page up from 0, so pages are numbered from 1.
    tutorial->setTutorialStepNextPage();
}

void Tutorial::staticSetTutorialStepNextPage() {
    if (Tutorial* live = s_tutorial.get()) live->setTutorialStepNextPage();
}

void Tutorial::setTutorial(int step) {
    // Sets the step even when it is lower than the present one, and each call sends a save
    // request.
    s_tutorialStep = step;
    onTutorialSaveStep(step);
}

void Tutorial::onTutorialSaveStep(int step) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Its answer is only logged; a failure closes no overlay of another
    // request.
    WebRequest(WebRequest::Host::Game, kGameService, "saveTutorial")
        .field("uid", logic ? logic->getUserId() : std::string())
        .field("iStep", step)
        .send();
}

bool Tutorial::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void Tutorial::registerWithTouchDispatcher() {
    // The screens below see every touch the pointer lets through.
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, false);
}

bool Tutorial::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // A name the layout does not have leaves its member null, so the code that uses these parts
    // checks them first.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialShelter_SPR", m_tutorialShelter_SPR);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialPortrait", m_tutorialPortrait);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialIllustration", m_tutorialIllustration);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialIllustrationBack", m_tutorialIllustrationBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialDialog", m_tutorialDialog);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialDialogMessage", m_tutorialDialogMessage);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprArrow", m_sprArrow);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLoop", m_sprLoop);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprMoveto", m_sprMoveto);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialArrowDescBack", m_tutorialArrowDescBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "tutorialArrowDesc", m_tutorialArrowDesc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprIllustrationFull", m_sprIllustrationFull);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNext", m_btnNext);
    return false;
}

engine::Selector<engine::Ref*> Tutorial::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onNext") return engine::selector(this, &Tutorial::onNext);
    // Other selector names get an empty selector.
    return {};
}

void Tutorial::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setZOrder(kZOrder);
    // Stays hidden until showPointer decides that the step wants it.
    show(m_tutorialShelter_SPR.get(), false);
    buildShelter();
    if (m_btnNext) m_btnNext->setTouchPriority(kNextTouchPriority);
}

void Tutorial::buildShelter() {
    if (!m_tutorialShelter_SPR) return;
    // Lets the shelter be built again without stacking a second dark layer on the first.
    m_tutorialShelter_SPR->removeAllChildrenWithCleanup(true);
    m_tutorialShelter_SPR->setScale(1);
    engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B{0, 0, 0, kShelterAlpha}, 960, 640);
    dark->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_stencil = engine::Sprite::createWithSpriteFrame(engine::SpriteLoader::frameNamed(kShelterStencil));
    engine::ClippingNode* clip = engine::ClippingNode::create(m_stencil.get());
    clip->setAlphaThreshold(1);
    // Inverted, the clip draws the dark layer everywhere except under the stencil. The stencil is
    // thus the bright hole, which updateTransparency moves and sizes for each pointer.
    clip->setInverted(true);
    clip->setPosition(0, 0);
    clip->addChild(dark);
    m_tutorialShelter_SPR->addChild(clip);
}

void Tutorial::updateTransparency(const engine::Point& point) {
    if (!m_stencil) return;
    m_stencil->setPosition(point);
    const engine::Size& size = m_stencil->getContentSize();
    // The hole gets the same sides as touchArea, so what looks open is what takes the touch. A
    // touchwidth of 120 over a stencil 60 wide gives a scale of 2; an empty stencil is left
    // unscaled to avoid dividing by zero.
    if (size.width > 0) m_stencil->setScaleX(side(m_page.touchwidth) / size.width);
    if (size.height > 0) m_stencil->setScaleY(side(m_page.touchheight) / size.height);
}

void Tutorial::import(const TiXmlElement* page) {
    // m_page is filled over the previous page's values rather than cleared, so the difference
    // between text and number attributes matters here.
    m_page.portrait = textAttribute(page, "portrait");
    m_page.illustration = textAttribute(page, "illustration");
    m_page.illustrationFull = textAttribute(page, "illustrationFull");
    m_page.dialog = textAttribute(page, "dialog");
    m_page.arrowdesc = textAttribute(page, "arrowdesc");
    readInt(page, "arrowx", m_page.arrowx);
    readInt(page, "arrowy", m_page.arrowy);
    readInt(page, "movetox", m_page.movetox);
    readInt(page, "movetoy", m_page.movetoy);
    readInt(page, "touchwidth", m_page.touchwidth);
    readInt(page, "touchheight", m_page.touchheight);
    readInt(page, "arrowdescx", m_page.arrowdescx);
    readInt(page, "arrowdescy", m_page.arrowdescy);
    readInt(page, "opposite", m_page.opposite);
    readInt(page, "upsidedown", m_page.upsidedown);
}

void Tutorial::showPicture(engine::Sprite* sprite, const std::string& frame) {
    if (!sprite) return;
    if (engine::SpriteFrame* picture = engine::SpriteLoader::frameNamed(frame)) {
        sprite->setDisplayFrame(picture);
    } else {
        // A frame that does not exist shows an empty sprite, not the
        // previous page's picture.
        sprite->setTexture(nullptr);
        sprite->setTextureRect(engine::Rect());
    }
    sprite->setVisible(true);
}

void Tutorial::setTutorialStepNextPage() {
    // Ending the step removes the overlay from its parent, which may hold the last other
    // reference. This one keeps the object valid until the method returns.
    engine::RefPtr<Tutorial> keep(this);
    ++s_tutorialPage;
    const TiXmlElement* page = GameRes::resFindTutorialData(s_tutorialStep, s_tutorialPage);
    // Running out of pages is the normal end of a step; a step without any pages ends here on its
    // first turn.
    if (!page) {
        setTutorialStepPageEnd();
        return;
    }
    engine::Audio::getInstance()->playEffect(kPageSound);
    import(page);

    if (!m_page.portrait.empty() && m_tutorialPortrait) {
        showPicture(m_tutorialPortrait.get(), m_page.portrait);
        // The same picture serves both sides: on the right it is mirrored.
        bool right = m_page.opposite != 0;
        m_tutorialPortrait->setPosition(right ? kPortraitRightX : kPortraitLeftX, kPortraitY);
        m_tutorialPortrait->setFlipX(right);
    } else {
        show(m_tutorialPortrait.get(), false);
    }
    if (!m_page.illustration.empty()) {
        showPicture(m_tutorialIllustration.get(), m_page.illustration);
        show(m_tutorialIllustrationBack.get(), true);
    } else {
        show(m_tutorialIllustration.get(), false);
        show(m_tutorialIllustrationBack.get(), false);
    }
    bool dialog = !m_page.dialog.empty();
    // The text is only replaced when there is a new one; an empty dialog hides the old text
    // together with its box.
    if (dialog && m_tutorialDialogMessage) m_tutorialDialogMessage->setString(m_page.dialog);
    show(m_tutorialDialog.get(), dialog);
    show(m_tutorialDialogMessage.get(), dialog);
    if (!m_page.illustrationFull.empty()) {
        showPicture(m_sprIllustrationFull.get(), m_page.illustrationFull);
        if (m_btnNext) {
            m_btnNext->setVisible(true);
            m_btnNext->setEnabled(true);
            // Two full pages in a row would otherwise run two pulses at once, and the new one
            // would start from whatever scale the old one had reached.
            m_btnNext->stopAllActions();
            m_btnNext->setScale(1);
            engine::ScaleBy* grow = engine::ScaleBy::create(kPulseSeconds, kNextPulseScale);
            m_btnNext->runAction(engine::RepeatForever::create(
                engine::Sequence::create(grow, static_cast<engine::ActionInterval*>(grow->reverse()))));
        }
    } else {
        show(m_sprIllustrationFull.get(), false);
        if (m_btnNext) {
            // Next belongs to full illustrations only; other pages are turned by touch.
            m_btnNext->setVisible(false);
            m_btnNext->setEnabled(false);
        }
    }

    // An arrow at (0, 0) means a page without pointer. touchArea makes the same test and then
    // takes touches on the whole overlay, so the two have to agree.
    if (m_page.arrowx == 0 && m_page.arrowy == 0) {
        hidePointer();
        show(m_tutorialShelter_SPR.get(), false);
        closeTutorialArrowAni();
        return;
    }
    showPointer();
    // A player who already holds the quest and has not finished it needs no further pages of this
    // step. The check is reached only on pages with a pointer.
    if (s_tutorialStep == kQuestStep && questHeldUndone()) setTutorialStepPageEnd();
}

void Tutorial::showPointer() {
    // The old actions move and scale relative to where the sprites are. Left running, they would
    // pull the sprites away from the places set below.
    if (m_sprArrow) m_sprArrow->stopAllActions();
    if (m_sprLoop) m_sprLoop->stopAllActions();
    show(m_sprMoveto.get(), false);
    placePointer();
    // Read back only after placePointer, which may have moved the pointer and rewritten movetox
    // and movetoy for the player's skill. The drag distance has to be worked out from those
    // values.
    engine::Point pointer =
        m_sprLoop ? m_sprLoop->getPosition() : engine::Point(m_page.arrowx, m_page.arrowy);
    engine::Point delta(m_page.movetox - pointer.x, m_page.movetoy - pointer.y);

    if (isDragPage() && m_sprMoveto) {
        // The drag picture lies halfway between start and end of the drag.
        m_sprMoveto->setPosition((pointer.x + m_page.movetox) / 2, (pointer.y + m_page.movetoy) / 2);
        // The angle is counted from the x axis and turned into a sprite rotation. A drag straight
        // right has angle 0 and rotation 90, straight down -90 and 180, straight left 180 and -90.
        float angle = std::atan2(delta.y, delta.x) * 180 / kPi;
        m_sprMoveto->setRotation(angle <= 0 || delta.x <= 0 ? 90 - angle : angle);
        m_sprMoveto->setVisible(true);
    }
    float offset = kBobOffset;
    if (m_sprArrow) {
        if (m_page.upsidedown != 0) {
            // Upside down, the arrow moves to the opposite side of the pointer and points the
            // other way, so its bob is reversed too.
            m_sprArrow->setPosition(pointer.x - kArrowDx, pointer.y - kArrowDy);
            m_sprArrow->setRotation(180);
            offset = -kBobOffset;
        } else {
            // An earlier page may have left the arrow turned by 180 degrees.
            m_sprArrow->setRotation(0);
        }
    }
    bool described = !m_page.arrowdesc.empty();
    if (described && m_sprArrow && m_tutorialArrowDescBack && m_tutorialArrowDesc) {
        // Taken from the arrow's resting place, so this has to come after the arrow is placed and
        // before its action starts.
        engine::Point at = m_sprArrow->getPosition() + engine::Point(m_page.arrowdescx, m_page.arrowdescy);
        m_tutorialArrowDesc->setString(m_page.arrowdesc);
        m_tutorialArrowDescBack->setPosition(at);
        reorderChild(m_tutorialArrowDescBack.get(), 1);
        m_tutorialArrowDesc->setPosition(at.x, at.y - kArrowDescBelow);
    }
    show(m_tutorialArrowDescBack.get(), described);
    show(m_tutorialArrowDesc.get(), described);

    if (m_sprLoop) {
        m_sprLoop->setScale(kPointerScale);
        // The pointer starts at kPointerScale, so the reversed action goes first and brings it to
        // 1; the second brings it back. In the other order it would swing between kPointerScale
        // and its square.
        engine::ScaleBy* pulse = engine::ScaleBy::create(kPulseSeconds, kPointerScale);
        m_sprLoop->runAction(engine::RepeatForever::create(
            engine::Sequence::create(static_cast<engine::ActionInterval*>(pulse->reverse()), pulse)));
        reorderChild(m_sprLoop.get(), 1);
        m_sprLoop->setVisible(true);
    }
    if (m_sprArrow) {
        // On a drag page the arrow travels the whole way to the target and back, elsewhere it bobs
        // in place. Both moves are relative and cancel out, so the arrow does not drift however
        // often they repeat.
        engine::ActionInterval* bob =
            isDragPage()
                ? static_cast<engine::ActionInterval*>(engine::Sequence::create(
                      engine::MoveBy::create(kDragSeconds, delta),
                      engine::MoveBy::create(kDragBackSeconds, engine::Point(-delta.x, -delta.y))))
                : [&] {
                      engine::MoveBy* move = engine::MoveBy::create(kPulseSeconds, {offset, -offset});
                      return static_cast<engine::ActionInterval*>(engine::Sequence::create(
                          move, static_cast<engine::ActionInterval*>(move->reverse())));
                  }();
        m_sprArrow->runAction(engine::RepeatForever::create(bob));
        reorderChild(m_sprArrow.get(), 1);
        m_sprArrow->setVisible(true);
    }
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setArrowTipState(-1);
    // Steps up to kLastUnshelteredStep show the pointer without darkening the screen; onTouchBegan
    // uses the same limit to leave their touches alone.
    show(m_tutorialShelter_SPR.get(), s_tutorialStep > kLastUnshelteredStep);
}

void Tutorial::placePointer() {
    engine::Point pointer(m_page.arrowx, m_page.arrowy);
    engine::Point arrow(m_page.arrowx + kArrowDx, m_page.arrowy + kArrowDy);
    // The page's own place is set first and stays if the special steps find no skill, no role or
    // no row. The stencil is left for last because a special placement moves it itself.
    if (m_sprLoop) m_sprLoop->setPosition(pointer);
    if (m_sprArrow) m_sprArrow->setPosition(arrow);
    bool placed = false;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (role && (s_tutorialStep == kFirstSkillDragStep || s_tutorialStep == kSecondSkillDragStep))
        placed =
            placeForSkillColour(*role, classSkillId(*role, s_tutorialStep == kFirstSkillDragStep ? 1 : 2));
    if (role && (s_tutorialStep == kFirstSkillRowStep || s_tutorialStep == kSecondSkillRowStep))
        placed = placeForSkillRow(*role, classSkillId(*role, s_tutorialStep == kFirstSkillRowStep ? 1 : 2));
    if (!placed) updateTransparency(pointer);
}

bool Tutorial::placeForSkillColour(const Role& role, int skillId) {
    std::shared_ptr<Skill> skill;
    // Looks for the skill among those the player holds. If it is not there, the page's own pointer
    // is used.
    for (const auto& [slot, held] : role.m_skills) {
        if (held && held->m_id == skillId) skill = held;
    }
    if (!skill) return false;
    bool placed = false;
    // In the cost map's order: the last colour of the skill decides.
    for (const auto& [colour, amount] : skill->m_costs) {
        for (const ColourPlace& place : kColourPlaces) {
            if (place.colour != colour) continue;
            if (m_sprLoop) m_sprLoop->setPosition(place.pointer);
            if (m_sprArrow) m_sprArrow->setPosition(place.arrow);
            // Written into the page, so the arrow's path and targetArea follow the colour rather
            // than the data file. The values stay for later pages that give no moveto of their
            // own.
            m_page.movetox = static_cast<int>(place.target.x);
            m_page.movetoy = static_cast<int>(place.target.y);
            updateTransparency(place.pointer);
            // Only works when the overlay already sits directly on the battle screen; under
            // another parent the hint is left out.
            if (auto* battle = dynamic_cast<BattleScene*>(getParent())) battle->setTutorialHint2(colour);
            placed = true;
        }
    }
    return placed;
}

bool Tutorial::placeForSkillRow(const Role& role, int skillId) {
    size_t row = 0;
    for (const auto& [slot, held] : role.m_skills) {
        // Empty slots take no row, so the count follows the skills actually held, in the order of
        // the map. If the wanted skill is the third of these, row is 2 and the pointer goes to
        // (42, 274).
        if (!held) continue;
        if (held->m_id == skillId) {
            if (row >= std::size(kSkillRowY)) return false;
            engine::Point pointer(kSkillRowX, kSkillRowY[row]);
            if (m_sprLoop) m_sprLoop->setPosition(pointer);
            if (m_sprArrow) m_sprArrow->setPosition(pointer.x + kArrowDx, pointer.y + kArrowDy);
            updateTransparency(pointer);
            return true;
        }
        ++row;
    }
    return false;
}

// Hides the sprites without stopping their actions; showPointer does that before it uses them
// again.
void Tutorial::hidePointer() {
    show(m_sprArrow.get(), false);
    show(m_sprLoop.get(), false);
    show(m_sprMoveto.get(), false);
    show(m_tutorialArrowDesc.get(), false);
    show(m_tutorialArrowDescBack.get(), false);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setArrowTipState(0);
}

bool Tutorial::questHeldUndone() const {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a local player nothing counts as held, and the step goes on as usual.
    if (!role) return false;
    for (const std::shared_ptr<Task>& task : role->m_tasks) {
        if (task && task->m_id == kQuestHeld && !task->isDone()) return true;
    }
    return false;
}

void Tutorial::setTutorialStepPageEnd() {
    // Removal from the parent can drop the last other reference, and members are still used after
    // it.
    engine::RefPtr<Tutorial> keep(this);
    for (engine::Node* part : {static_cast<engine::Node*>(m_tutorialPortrait.get()),
                               static_cast<engine::Node*>(m_tutorialIllustration.get()),
                               static_cast<engine::Node*>(m_tutorialIllustrationBack.get()),
                               static_cast<engine::Node*>(m_sprIllustrationFull.get()),
                               static_cast<engine::Node*>(m_tutorialDialog.get()),
                               static_cast<engine::Node*>(m_tutorialDialogMessage.get())})
        show(part, false);
    if (m_btnNext) {
        m_btnNext->setVisible(false);
        m_btnNext->setEnabled(false);
    }
    hidePointer();
    m_dragArmed = false;
    // The step itself is kept: the test for kMapMoveStep below still needs it, and setTutorialStep
    // compares with it later.
    s_tutorialPage = 0;
    removeFromParentAndCleanup(true);
    // Cleared only if it still refers to this overlay, so a newer one is not forgotten.
    if (s_tutorial.get() == this) s_tutorial.reset();
    if (s_tutorialStep == kMapMoveStep) userEnterMap();
}

void Tutorial::setTutorialArrowAni() {
    // At most one ring animation exists; a second call replaces the first.
    closeTutorialArrowAni();
    if (!m_sprLoop) return;
    engine::Sprite* ring = engine::Sprite::create();
    bool loop = false;
    engine::ActionInterval* animation =
        GameAnimationManager::getInstance().getAnimation(kLoopAnimation, nullptr, ring, &loop);
    ring->runAction(engine::RepeatForever::create(animation));
    // Takes the pointer's place at this moment and does not follow it later, so the ring has to be
    // set again after the pointer moves.
    ring->setPosition(m_sprLoop->getPosition());
    ring->setOpacity(kLoopAnimationOpacity);
    addChild(ring);
    m_arrowAnimation = ring;
}

void Tutorial::closeTutorialArrowAni() {
    if (!m_arrowAnimation) return;
    m_arrowAnimation->removeFromParentAndCleanup(true);
    m_arrowAnimation = nullptr;
}

engine::Rect Tutorial::touchArea() const {
    if (m_page.arrowx == 0 && m_page.arrowy == 0) {
        const engine::Size& size = getContentSize();
        return engine::Rect(0, 0, size.width, size.height);
    }
    // The pointer's real position counts, not the page's, because skill steps move it. With the
    // pointer at (42, 274) and sides of 100 by 60 the area starts at (-8, 244).
    engine::Point at = m_sprLoop ? m_sprLoop->getPosition() : engine::Point(m_page.arrowx, m_page.arrowy);
    float w = side(m_page.touchwidth);
    float h = side(m_page.touchheight);
    return engine::Rect(at.x - w / 2, at.y - h / 2, w, h);
}

engine::Rect Tutorial::targetArea() const {
    float w = side(m_page.touchwidth);
    float h = side(m_page.touchheight);
    // As large as the touch area, but centred on the end of the drag, which placeForSkillColour
    // may have set.
    return engine::Rect(m_page.movetox - w / 2, m_page.movetoy - h / 2, w, h);
}

bool Tutorial::isFullIllustrationShown() const {
    return m_sprIllustrationFull && m_sprIllustrationFull->isVisible();
}

bool Tutorial::isPointerShown() const {
    return m_sprLoop && m_sprLoop->isVisible();
}

bool Tutorial::onTouchBegan(engine::Touch* touch) {
    // The scripted first battle and the full illustration leave touches to
    // the screens and to Next.
    if (s_tutorialStep <= kLastUnshelteredStep || isFullIllustrationShown()) return true;
    if (!touchArea().containsPoint(convertTouchToNodeSpace(touch))) return true;
    if (isDragPage()) {
        // A drag page does not turn on the touch itself; onTouchMoved turns it once the finger
        // gets to the target.
        m_dragArmed = true;
        return true;
    }
    // Has to be read before the page turns, since the next page may show or hide the arrow.
    bool arrowHidden = !m_sprArrow || !m_sprArrow->isVisible();
    setTutorialStepNextPage();
    // The turn may have ended the step and dropped the overlay, so only the static step and the
    // local flag are read here.
    return s_tutorialStep > kLastOpeningStep && arrowHidden;
}

void Tutorial::onTouchMoved(engine::Touch* touch) {
    if (!m_dragArmed || !isDragPage()) return;
    if (!targetArea().containsPoint(convertTouchToNodeSpace(touch))) return;
    // Disarmed before the turn, so further moves of the same finger inside the target do not turn
    // more pages. The drag counts as soon as the finger enters the area, without waiting for it to
    // lift.
    m_dragArmed = false;
    setTutorialStepNextPage();
}

void Tutorial::onExit() {
    // A drag begun before the overlay left must not finish after it comes back.
    m_dragArmed = false;
    Layer::onExit();
}

void Tutorial::onNext(engine::Ref*) {
    setTutorialStepNextPage();
}

void Tutorial::turnPageSoon() {
    // A delay of 0 leaves the turn to the scheduler, so the caller finishes before the overlay can
    // be removed.
    scheduleOnce(&Tutorial::turnPage, 0);
}

void Tutorial::turnPage(float) {
    setTutorialStepNextPage();
}

void Tutorial::userEnterMap() {
    std::shared_ptr<ClientLogic> logic = DC();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Node* screen =
        running && running->getChildrenCount() > 0 ? running->getChildren().front() : running;
    // The ticket is kept because two requests share one waiting overlay: userEnterMap opens it and
    // userMove closes it.
    m_mapTicket = WebRequest(WebRequest::Host::Game, kGameService, "userEnterMap")
                      .field("uid", logic ? logic->getUserId() : std::string())
                      .field("diff", kMapMoveDifficulty)
                      .field("mapid", kMapMoveMapId)
                      .overlay(screen)
                      .send(this, &Tutorial::userEnterMapResult);
}

void Tutorial::userEnterMapResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (answer.failed() || !logic) return;
    // An answer without a root is treated like one of 0 energy: the player gets the message and
    // stays out of the map.
    int energy = answer.root() ? answer.rootInt() : 0;
    if (energy <= 0) {
        engine::log("userEnterMap answer is no energy: the second level is not entered");
        answer.closeOverlay(true);
        WebAnswer::showMessage("TaskDoneError-1");
        return;
    }
    // The answer carries the energy now left, so it replaces the player's value rather than being
    // taken off it.
    if (std::shared_ptr<Role> role = logic->getLocalRole()) role->m_enegy = energy;
    logic->m_level = 2;
    // The move's answer closes the overlay.
    answer.keepOverlay();
    userMove();
}

void Tutorial::userMove() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, kGameService, "userMove")
        .field("uid", logic ? logic->getUserId() : std::string())
        .ticket(m_mapTicket)
        .send(this, &Tutorial::userMoveResult);
}

void Tutorial::userMoveResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (answer.failed() || !logic) return;
    // Closed before the content is looked at, so the screen is free again also when no battle
    // follows.
    answer.closeOverlay(true);
    TiXmlElement* root = answer.root();
    // StepEvent is accepted either as the root itself or as a child of it; an empty answer gives
    // null and ends in the message below.
    TiXmlElement* event = root && root->ValueStr() == "StepEvent" ? root
                          : root                                  ? root->FirstChildElement("StepEvent")
                                                                  : nullptr;
    if (!event) {
        engine::log("userMove answer without StepEvent: no battle starts");
        WebAnswer::showMessage("TaskDoneError-1");
        return;
    }
    SceneRecord& record = logic->getSceneRecord();
    record.m_stepEvent.fromXml(event);
    // Taken from the event just read, so it has to follow fromXml.
    record.m_step = record.m_stepEvent.m_currentStep;
    // Only an event of type 1 starts a battle; for other types the record is updated and nothing
    // else happens here.
    if (record.m_stepEvent.m_type == 1) logic->schBattleBegin(0, 0);
}
