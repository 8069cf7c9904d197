/*
 * Puts a board view into a fresh running scene, with a layer above it that passes touches on, and
 * drives both through the real director and touch dispatcher. A test first queues a board with
 * showBoard, then taps or drags at window points and steps frames until the view's queue is empty.
 * What the view asks of the screen ends up in m_host.
 */
#include "BoardViewStage.h"

#include "platform/director/Director.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

bool TouchHostLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kPriority);
    setTouchEnabled(true);
    return true;
}

bool TouchHostLayer::onTouchBegan(Touch* touch) {
    // The view gets a pointer to a member, not to a local, so it stays valid after this call for
    // as long as the layer lives.
    view->onTouchBegan(touch, wantsGem ? &m_selected : nullptr);
    return true;
}

void TouchHostLayer::onTouchMoved(Touch* touch) {
    view->onTouchMoved(touch, nullptr);
}

void TouchHostLayer::onTouchEnded(Touch* touch) {
    view->onTouchEnded(touch, nullptr);
}

// m_view is declared before m_host, so it already holds the view when m_host takes the raw
// pointer.
BoardViewStage::BoardViewStage() : m_view(CBejeweledBoardC::create()), m_host(m_view.get()) {
    Director* director = Director::getInstance();
    m_scene = Scene::create();
    // In place of whatever a launched application shows.
    director->replaceScene(m_scene);
    frames(1);
    m_view->bindBattleScene(&m_host);
    const Size& window = director->getWinSize();
    m_view->setPosition(window.width / 2, window.height / 2);
    m_scene->addChild(m_view.get());
    m_touches = engine::create<TouchHostLayer>();
    m_touches->view = m_view.get();
    m_scene->addChild(m_touches.get());
}

CBBInit BoardViewStage::fixtureBoard() {
    CBBInit board;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Cell (3, 2) gets TID 8 + 7 % 5 = 10 and OID 115. A step right changes the TID by one
            // and a step down by two, modulo 5, so no two neighbours match.
            board.m_TID[y][x] = 8 + (x + 2 * y) % 5;
            board.m_OID[y][x] = 100 + 6 * y + x;
        }
    }
    return board;
}

void BoardViewStage::showBoard(const CBBInit& board) {
    auto record = std::make_shared<CNventCache>(CNventCache::NC_INIT);
    record->m_board = std::make_shared<CBBInit>(board);
    m_view->pushNventCache(record);
    m_view->popNventCache(CNventCache::NC_INIT, 0, nullptr);
}

Point BoardViewStage::windowPoint(int x, int y) {
    const Size& window = Director::getInstance()->getWinSize();
    // getPoint counts from the view's own origin, so this holds only while the view stays at the
    // window's centre.
    return CBejeweledBoardC::getPoint(x, y) + Point(window.width / 2, window.height / 2);
}

void BoardViewStage::tap(int x, int y) {
    TouchDispatcher::getInstance()->tap(windowPoint(x, y));
}

void BoardViewStage::touchDown(const Point& at) {
    m_touchAt = at;
    TouchDispatcher::getInstance()->touchBegan(0, at);
}

void BoardViewStage::touchMove(const Point& to) {
    m_touchAt = to;
    TouchDispatcher::getInstance()->touchMoved(0, to);
}

void BoardViewStage::touchUp() {
    TouchDispatcher::getInstance()->touchEnded(0, m_touchAt);
}

void BoardViewStage::frames(int count) {
    Director::getInstance()->step(count);
}

int BoardViewStage::framesUntilIdle(int limit) {
    int count = 0;
    // The queue is looked at before the first step, so an idle view returns 0 without a frame.
    while (!m_view->getNventCache().empty() && count < limit) {
        frames(1);
        ++count;
    }
    return count;
}
