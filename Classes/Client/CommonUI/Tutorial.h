#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

class Role;
class TiXmlElement;
class TutorialLoop;
class WebAnswer;

// The tutorial: a numbered sequence of steps, each a sequence of pages from
// the tutorial table, and the process-wide step that every screen reads to
// decide what to unlock or show. Steps run from 1 to 91; 0 is none.
//
// A page shows any of a portrait with a dialog, an illustration, a
// full-screen illustration with a Next button, and a pointer (TutorialLoop)
// at the one spot the player must touch or drag from, with a dark shelter
// lit only there. The overlay is the layout "Tutorial"; at most one is
// live. Screens start a step with onSetTutorial at the step's moment.
class Tutorial : public engine::Layer,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kZOrder = 14;
    static constexpr int kTouchPriority = -10;
    static constexpr int kNextTouchPriority = -11;
    // A touch area side of 0 means this.
    static constexpr float kDefaultTouchSide = 200;
    static constexpr int kShelterAlpha = 120;
    static constexpr const char* kShelterStencil = "waikuangdihei.png";
    static constexpr const char* kPageSound = "soundeff/soundeff_0003.mp3";
    static constexpr float kPortraitY = 154;
    static constexpr float kPortraitLeftX = 182;
    static constexpr float kPortraitRightX = 778;
    static constexpr float kPointerScale = 1.4f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kNextPulseScale = 1.2f;
    static constexpr float kDragSeconds = 1.5f;
    static constexpr float kDragBackSeconds = 0.01f;
    static constexpr float kBobOffset = 10;
    // The arrow stands this far right of and below the pointer.
    static constexpr float kArrowDx = 5;
    static constexpr float kArrowDy = -30;
    static constexpr float kArrowDescBelow = 5;
    // Up to this step the shelter stays hidden and the layer leaves touches
    // to the screens (the scripted first battle).
    static constexpr int kLastUnshelteredStep = 8;
    // Up to this step a tap that turns a page is not claimed and the
    // pointer lets a touch inside its area through.
    static constexpr int kLastOpeningStep = 19;
    static constexpr int kLoopAnimation = 12023;
    static constexpr int kLoopAnimationOpacity = 150;
    // The step whose end moves the player to the second campaign level.
    static constexpr int kMapMoveStep = 28;
    static constexpr int kMapMoveDifficulty = 1;
    static constexpr int kMapMoveMapId = 10102;
    // Step 52 ends at once while this quest is held and not done.
    static constexpr int kQuestStep = 52;
    static constexpr int kQuestHeld = 11;

    static Tutorial* create();
    // Registers the pointer's loader and reads the layout "Tutorial".
    static Tutorial* Load();

    static int getTutorialStep() { return s_tutorialStep; }
    // Raises the step; with force it may also lower it.
    static void setTutorialStep(int step, bool force);
    // Step and page back to 0.
    static void retTutorialStep();
    static int getTutorialPage() { return s_tutorialPage; }
    // Starts a step's pages on a node, while the in-process transport is in
    // use: the live tutorial ends first, the step is set and saved, the
    // first page shows and the overlay is added, centred, to the node.
    static void onSetTutorial(engine::Node* parent, int step);
    // The live tutorial's next page; nothing without one.
    static void staticSetTutorialStepNextPage();
    // The live overlay, or null.
    static Tutorial* getTutorial() { return s_tutorial.get(); }

    // Sets the step (even a lower one) and saves it on the game server.
    void setTutorial(int step);
    // The next page of the step, or its end.
    void setTutorialStepNextPage();
    // The same at the next frame.
    void turnPageSoon();
    // Hides everything and closes the overlay; the end of step 28 moves the
    // player to the second campaign level.
    void setTutorialStepPageEnd();
    void setTutorialArrowAni();
    void closeTutorialArrowAni();

    // The touch area of the page: touchwidth x touchheight around the
    // pointer, the whole layer without a pointer position.
    engine::Rect touchArea() const;
    engine::Rect targetArea() const;
    bool isFullIllustrationShown() const;
    bool isPointerShown() const;
    bool isDragPage() const { return m_page.movetox != 0 || m_page.movetoy != 0; }
    bool isDragArmed() const { return m_dragArmed; }

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onExit() override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The page shown, as read from its element.
    struct Page {
        std::string portrait;
        std::string illustration;
        std::string illustrationFull;
        std::string dialog;
        std::string arrowdesc;
        int arrowx = 0;
        int arrowy = 0;
        int movetox = 0;
        int movetoy = 0;
        int touchwidth = 0;
        int touchheight = 0;
        int arrowdescx = 0;
        int arrowdescy = 0;
        int opposite = 0;
        int upsidedown = 0;
    };
    const Page& getPage() const { return m_page; }

    engine::Node* getShelter() const { return m_tutorialShelter_SPR.get(); }
    engine::Sprite* getShelterStencil() const { return m_stencil.get(); }
    engine::Sprite* getPortrait() const { return m_tutorialPortrait.get(); }
    engine::Sprite* getIllustration() const { return m_tutorialIllustration.get(); }
    engine::Sprite* getIllustrationBack() const { return m_tutorialIllustrationBack.get(); }
    engine::Sprite* getDialog() const { return m_tutorialDialog.get(); }
    engine::LabelTTF* getDialogMessage() const { return m_tutorialDialogMessage.get(); }
    engine::Sprite* getArrow() const { return m_sprArrow.get(); }
    TutorialLoop* getPointer() const { return m_sprLoop.get(); }
    engine::Sprite* getMoveto() const { return m_sprMoveto.get(); }
    engine::Sprite* getArrowDescBack() const { return m_tutorialArrowDescBack.get(); }
    engine::LabelTTF* getArrowDesc() const { return m_tutorialArrowDesc.get(); }
    engine::Sprite* getIllustrationFull() const { return m_sprIllustrationFull.get(); }
    engine::ControlButton* getNextButton() const { return m_btnNext.get(); }

    // Tests: no step, no page, no live tutorial.
    static void reset();

    static int s_tutorialStep;
    // The page shown of the current step; 0 before the first.
    static int s_tutorialPage;

protected:
    Tutorial() = default;

private:
    void onNext(engine::Ref* sender);
    void turnPage(float dt);
    // Reads the page element: texts are cleared when absent, numbers keep
    // the previous page's value.
    void import(const TiXmlElement* page);
    void buildShelter();
    // The lit hole at the point, of the touch area's size.
    void updateTransparency(const engine::Point& point);
    // Where the pointer, the arrow and a drag target go on this step.
    void placePointer();
    // The drag onto the gems of the skill's cost colour (the last colour
    // decides); false without the skill or a known colour.
    bool placeForSkillColour(const Role& role, int skillId);
    // The skill's row among the first five of the role's skills; false
    // without the skill or past the fifth row.
    bool placeForSkillRow(const Role& role, int skillId);
    void showPicture(engine::Sprite* sprite, const std::string& frame);
    void showPointer();
    void hidePointer();
    bool questHeldUndone() const;

    // The step-28 move: the enter-map request, then the move whose step
    // event may start the level's battle.
    void userEnterMap();
    void userEnterMapResult(WebAnswer& answer);
    void userMove();
    void userMoveResult(WebAnswer& answer);
    static void onTutorialSaveStep(int step);

    Page m_page;
    bool m_dragArmed = false;
    // The overlay of the map requests, opened by the first and closed by
    // the second's answer.
    int m_mapTicket = 0;
    engine::RefPtr<engine::Sprite> m_arrowAnimation;
    engine::RefPtr<engine::Sprite> m_stencil;
    engine::RefPtr<engine::Node> m_tutorialShelter_SPR;
    engine::RefPtr<engine::Sprite> m_tutorialPortrait;
    engine::RefPtr<engine::Sprite> m_tutorialIllustration;
    engine::RefPtr<engine::Sprite> m_tutorialIllustrationBack;
    engine::RefPtr<engine::Sprite> m_tutorialDialog;
    engine::RefPtr<engine::LabelTTF> m_tutorialDialogMessage;
    engine::RefPtr<engine::Sprite> m_sprArrow;
    engine::RefPtr<TutorialLoop> m_sprLoop;
    engine::RefPtr<engine::Sprite> m_sprMoveto;
    engine::RefPtr<engine::Sprite> m_tutorialArrowDescBack;
    engine::RefPtr<engine::LabelTTF> m_tutorialArrowDesc;
    engine::RefPtr<engine::Sprite> m_sprIllustrationFull;
    engine::RefPtr<engine::ControlButton> m_btnNext;

    // Does not own: a screen replaced while a page is up takes the overlay
    // with it.
    static engine::WeakRef<Tutorial> s_tutorial;
};
