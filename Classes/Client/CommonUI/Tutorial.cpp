#include "Client/CommonUI/Tutorial.h"

int Tutorial::s_tutorialStep = 0;
int Tutorial::s_tutorialPage = 0;

void Tutorial::setTutorialStep(int step, bool force) {
    if (force || step > s_tutorialStep) s_tutorialStep = step;
}

void Tutorial::retTutorialStep() {
    s_tutorialStep = 0;
    s_tutorialPage = 0;
}
