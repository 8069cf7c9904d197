/*
 * Starts a one-shot success effect at a point of a screen and returns at once: particles that
 * remove themselves when finished, and a text whose action sequence ends in the caller's remove
 * call-back.
 */
#include "Client/EquipmentScene/Celebration.h"

#include "Model/GameRes.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/text/LabelBMFont.h"

void Celebration::play(engine::Node* screen, const std::string& key, const engine::Point& at,
                       const engine::Selector<engine::Node*, void*>& remove) {
    if (!screen) return;
    // Particles that can't be created don't hold back the text.
    if (engine::ParticleSystem* particles =
            engine::ParticleSystem::create(engine::FileUtils::getInstance()->fullPathForFilename(kEffect))) {
        particles->setPosition(at);
        particles->setAutoRemoveOnFinish(true);
        screen->addChild(particles);
    }
    engine::LabelBMFont* label = engine::LabelBMFont::create(GameRes::resGetUIMessage(key, true), kFont);
    if (!label) return;
    label->setScale(kScale);
    label->setColor(engine::Color3B{255, 255, 0});
    label->setPosition(at);
    screen->addChild(label);
    // The label rises 50 in 0.5 s, then 30 more in 0.3 s while it fades: 80 in 0.8 s. Nothing here
    // takes it off the screen, so it is passed to remove for that.
    label->runAction(engine::Sequence::create(
        engine::MoveBy::create(kRiseSeconds, engine::Point(0, kRise)),
        engine::Spawn::create(engine::MoveBy::create(kFadeSeconds, engine::Point(0, kFadeRise)),
                              engine::FadeOut::create(kFadeSeconds)),
        engine::CallFuncND::create(remove, label)));
}
