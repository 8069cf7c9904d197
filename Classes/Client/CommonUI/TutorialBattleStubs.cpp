// STUB for the tutorial issue to replace: the battle screen starts its
// tutorial steps and turns the pages of its scripted first battle through
// these two calls, which until the tutorial driver is built only set the
// step (while the in-process transport is in use, as the driver will) and
// record what they were asked.
#include <string>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/StandInLog.h"

void Tutorial::onSetTutorial(engine::Node*, int step) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->isInProcess()) return;
    StandInLog::record("Tutorial::onSetTutorial " + std::to_string(step));
    setTutorialStep(step, true);
}

void Tutorial::staticSetTutorialStepNextPage() {
    StandInLog::record("Tutorial::staticSetTutorialStepNextPage");
}
