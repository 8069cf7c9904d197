#pragma once

namespace engine {
class Node;
}

// The process-wide tutorial step, the game's progress marker: screens read
// it to decide what to unlock or show. Steps run from 1 to 91; 0 is none.
class Tutorial {
public:
    static int getTutorialStep() { return s_tutorialStep; }
    // Raises the step; with force it may also lower it.
    static void setTutorialStep(int step, bool force);
    // Step and page back to 0.
    static void retTutorialStep();
    static int getTutorialPage() { return s_tutorialPage; }
    // Starts a step's pages on a node (TutorialBattleStubs.cpp).
    static void onSetTutorial(engine::Node* parent, int step);
    // The live tutorial's next page (TutorialBattleStubs.cpp).
    static void staticSetTutorialStepNextPage();

    static int s_tutorialStep;
    // The page shown of the current step; 0 before the first.
    static int s_tutorialPage;
};
