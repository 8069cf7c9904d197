/*
 * Shows a unit's picture in one bound sprite and forwards attack, hit and death cues to named
 * timelines. assignMember has to bind that sprite first; until then updatyBody records only the
 * facing and draws nothing. Timelines run once setAnimationManager has supplied a manager, and are
 * skipped silently without one.
 */
#include "Client/BattleScene/CardBodyUI.h"

#include <cmath>

#include "Client/CTexture2DCache.h"
#include "platform/layout/MemberBinding.h"

using namespace engine;

namespace {
constexpr const char* kSource = "jni/Classes/Client/BattleScene/CardBodyUI";
}

CardBodyUI* CardBodyUI::create() {
    return engine::create<CardBodyUI>();
}

bool CardBodyUI::assignMember(Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "role", m_role);
    return false;
}

void CardBodyUI::updatyBody(const std::string& picture, bool mirrored) {
    m_mirrored = mirrored;
    if (!m_role) return;
    if (SpriteFrame* frame = findFrame(picture)) {
        m_role->setDisplayFrame(frame);
    } else {
        // A refused or missing picture shows nothing, not the previous unit.
        m_role->setTexture(nullptr);
    }
    if (mirrored) {
        // Taking fabs first keeps the scale negative on repeated mirrored calls; plain negation
        // would turn it back each time.
        setScaleX(-std::fabs(getScaleX()));
        m_role->setFlipX(true);
    }
}

void CardBodyUI::setAnimationManager(AnimationManager* manager) {
    m_animationManager = manager;
}

void CardBodyUI::runTimeline(const char* name) {
    if (m_animationManager) m_animationManager->runAnimationsForSequenceNamed(name);
}

void CardBodyUI::attackCallBack() {
    runTimeline("attack");
}

void CardBodyUI::beAttackCallBack() {
    runTimeline("beAttack");
}

void CardBodyUI::dieCallBack() {
    runTimeline("die");
}
