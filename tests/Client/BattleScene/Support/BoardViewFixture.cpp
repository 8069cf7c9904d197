#include "BoardViewFixture.h"

#include "Battle/Board/CBejeweledTableMap.h"
#include "platform/director/Director.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {
// Stone pictures by type name, plain and picked.
const char* const kStoneNames[] = {"red",     "yellow",  "blue",    "green",   "purple",
                                   "hui",     "test7",   "tongpei", "MatchS3", "MatchS4",
                                   "MatchS5", "MatchS6", "MatchS7", "MatchS8"};

const char* kExplodeEffect = R"(<particleSystem totalParticles="40" duration="0.3" life="0.5"
    emissionRate="80" texture="stars.png"/>)";
}  // namespace

bool TouchHostLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kPriority);
    setTouchEnabled(true);
    return true;
}

bool TouchHostLayer::onTouchBegan(Touch* touch) {
    view->onTouchBegan(touch, wantsGem ? &m_selected : nullptr);
    return true;
}

void TouchHostLayer::onTouchMoved(Touch* touch) {
    view->onTouchMoved(touch, nullptr);
}

void TouchHostLayer::onTouchEnded(Touch* touch) {
    view->onTouchEnded(touch, nullptr);
}

BoardViewFixture::BoardViewFixture(const std::string& bundle)
    : ClientEngineTest(bundle), m_view(CBejeweledBoardC::create()), m_host(m_view.get()) {
    for (const char* name : kStoneNames) {
        writePicture(std::string(name) + ".png");
        writePicture(std::string(name) + "_l.png");
    }
    writePicture("setout_green.png", 90, 90);
    for (int i = 1; i <= 4; ++i) writePicture("beAttackB_" + std::to_string(i) + ".png");
    writePicture("stars.png", 32, 32);
    writePicture("stars2.png", 32, 32);
    writeFile("effect/explode.plist", kExplodeEffect);

    m_scene = runScene();
    m_view->bindBattleScene(&m_host);
    const Size& window = Director::getInstance()->getWinSize();
    m_view->setPosition(window.width / 2, window.height / 2);
    m_scene->addChild(m_view.get());
    m_touches = engine::create<TouchHostLayer>();
    m_touches->view = m_view.get();
    m_scene->addChild(m_touches.get());
}

CBBInit BoardViewFixture::fixtureBoard() {
    CBBInit board;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            board.m_TID[y][x] = 8 + (x + 2 * y) % 5;
            board.m_OID[y][x] = 100 + 6 * y + x;
        }
    }
    return board;
}

void BoardViewFixture::showBoard(const CBBInit& board) {
    auto record = std::make_shared<CNventCache>(CNventCache::NC_INIT);
    record->m_board = std::make_shared<CBBInit>(board);
    m_view->pushNventCache(record);
    m_view->popNventCache(CNventCache::NC_INIT, 0, nullptr);
}

Point BoardViewFixture::windowPoint(int x, int y) {
    const Size& window = Director::getInstance()->getWinSize();
    return CBejeweledBoardC::getPoint(x, y) + Point(window.width / 2, window.height / 2);
}

void BoardViewFixture::tap(int x, int y) {
    TouchDispatcher::getInstance()->tap(windowPoint(x, y));
}

void BoardViewFixture::touchDown(const Point& at) {
    m_touchAt = at;
    TouchDispatcher::getInstance()->touchBegan(0, at);
}

void BoardViewFixture::touchMove(const Point& to) {
    m_touchAt = to;
    TouchDispatcher::getInstance()->touchMoved(0, to);
}

void BoardViewFixture::touchUp() {
    TouchDispatcher::getInstance()->touchEnded(0, m_touchAt);
}

int BoardViewFixture::framesUntilIdle(int limit) {
    int count = 0;
    while (!m_view->getNventCache().empty() && count < limit) {
        frames(1);
        ++count;
    }
    return count;
}
