/*
 * Starts a short animation on a new label and leaves its end to the actions: show builds the
 * label, hangs it on the node and runs one sequence that ends by handing the label to
 * GameAnimationManager. Nothing here has to be called again afterwards.
 */
#include "Client/CommonUI/FloatingGainText.h"

#include "Client/GameAnimationManager.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"

namespace {

const engine::Color3B kYellow{255, 255, 0};

}  // namespace

// Returns null without a node or when the label can't be created; nothing has been added to the
// node then.
engine::LabelBMFont* FloatingGainText::show(engine::Node* node, const std::string& text,
                                            const engine::Point& at) {
    if (!node) return nullptr;
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont);
    if (!label) return nullptr;
    label->setScale(kScale);
    label->setColor(kYellow);
    label->setPosition(at);
    node->addChild(label, kZOrder);
    GameAnimationManager& manager = GameAnimationManager::getInstance();
    // The steps run in order, 0.5 s and then 0.3 s, so the label climbs 50 + 30 = 80 in 0.8 s. The
    // spawn makes the last 30 and the fade run together, and the removal must stay last or the
    // label would vanish early.
    label->runAction(engine::Sequence::create(
        engine::MoveBy::create(kRiseSeconds, engine::Point(0, kRise)),
        engine::Spawn::create(engine::MoveBy::create(kFadeSeconds, engine::Point(0, kFade)),
                              engine::FadeOut::create(kFadeSeconds)),
        engine::CallFuncND::create(&manager, &GameAnimationManager::removeChildCallBack,
                                   static_cast<void*>(label))));
    return label;
}
