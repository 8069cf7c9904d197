#pragma once

#include "Client/BattleScene/CBejeweledBoardC.h"
#include "RecordingHost.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"

// A layer that forwards its touches to the board view as the battle screen
// does: it claims every touch and passes a BSelected while a gem target is
// wanted.
class TouchHostLayer : public engine::Layer {
public:
    static constexpr int kPriority = 10;

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    CBejeweledBoardC* view = nullptr;
    bool wantsGem = false;

protected:
    TouchHostLayer() = default;

private:
    BSelected m_selected;
};

// A new running scene with the board view at the window's centre, bound to
// a recording screen, behind a touch layer.
class BoardViewStage {
public:
    BoardViewStage();

    // No line anywhere and no move: TID 8 + (x + 2y) % 5, OID 100 + 6y + x.
    static CBBInit fixtureBoard();
    // The initial board, released as the screen does when it becomes active.
    void showBoard(const CBBInit& board);
    // A cell's centre in window coordinates.
    static engine::Point windowPoint(int x, int y);
    void tap(int x, int y);
    void touchDown(const engine::Point& at);
    void touchMove(const engine::Point& to);
    void touchUp();
    // Frames at 1/60 s.
    static void frames(int count);
    // Frames stepped until the queue is empty (the limit when it never is).
    int framesUntilIdle(int limit = 2000);

    engine::Scene* m_scene = nullptr;
    engine::RefPtr<CBejeweledBoardC> m_view;
    engine::RefPtr<TouchHostLayer> m_touches;
    RecordingHost m_host;

private:
    engine::Point m_touchAt;
};
