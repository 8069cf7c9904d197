/*
 * Fills and handles one level tile. Loading the layout binds the child nodes, then onNodeLoaded()
 * hides the stars and adds the number label, and after that setupLevel() can fill the tile again
 * and again as the screen refreshes. The locked flag stored there decides which frame setFrame()
 * returns to when a selection ends. Taps are passed to the screen, which decides whether the level
 * gets selected.
 */
#include "Client/LevelSelect/LevelItem.h"

#include <cstdio>
#include <memory>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/LevelSelect/LevelItem";
// Grey at 100 of 255 leaves about 39 percent of the head's brightness; white shows the picture as
// drawn.
const engine::Color3B kLockedTint{100, 100, 100};
const engine::Color3B kOpenTint{255, 255, 255};

}  // namespace

LevelItem* LevelItem::create() {
    return engine::create<LevelItem>();
}

bool LevelItem::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void LevelItem::setupLevel(LevelSelectScene* screen, const std::string& picture, int level, int minRank,
                           int mapId, bool locked) {
    // Held weakly: the tile does not keep its screen alive, so onTouchEnded() has to test the
    // pointer before use.
    m_screen.reset(screen);
    m_level = level;
    m_locked = locked;
    setVisible(true);

    if (m_levelNumber) {
        m_levelNumber->setString(std::to_string(level));
        // The last level shows its own mark in place of the number, so exactly one of the two is
        // visible.
        m_levelNumber->setVisible(level != kLastLevel);
    }
    PopupSupport::show(m_sprLastLevel, level == kLastLevel);
    if (m_levelMinRank) {
        char text[32];
        std::snprintf(text, sizeof text, "Lv %d", minRank);
        m_levelMinRank->setString(text);
        m_levelMinRank->setVisible(locked);
    }
    if (m_levelPic) {
        // A level or boss the tables lack has no head.
        m_levelPic->setVisible(!picture.empty());
        // The picture is a stem: "abc" asks for the frame "abctou.png".
        if (!picture.empty()) PopupSupport::showFrame(m_levelPic.get(), picture + "tou.png");
        // Set in both cases, because a tile that was locked at the last refresh may be open now.
        m_levelPic->setColor(locked ? kLockedTint : kOpenTint);
    }
    // This also drops a selected frame, so a selection has to be marked with setFrame() after this
    // call.
    PopupSupport::showFrame(m_sprFrame.get(), locked ? kLockedFrame : kOpenFrame);

    // A refresh only ever adds stars: an evaluation does not go down.
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    const auto& evaluations = logic->getSceneRecord().m_evaluate;
    auto found = evaluations.find(mapId);
    if (found == evaluations.end()) return;
    // An evaluation of 2 shows stars 1 and 2 and leaves the third as it was; 0 shows none, and a
    // value above 3 shows three.
    for (int star = 1; star <= 3; ++star) {
        if (found->second >= star) PopupSupport::show(m_stars[star - 1], true);
    }
}

void LevelItem::setFrame(bool selected) {
    // Selection wins over the lock; without it the frame follows the flag from the last
    // setupLevel().
    const char* frame = selected ? kSelectedFrame : m_locked ? kLockedFrame : kOpenFrame;
    PopupSupport::showFrame(m_sprFrame.get(), frame);
}

bool LevelItem::contains(const engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    // The touch is converted into the tile's own space, where the tile spans from 0,0 to its
    // content size wherever it stands on the screen.
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool LevelItem::onTouchBegan(engine::Touch* touch) {
    return contains(touch);
}

void LevelItem::onTouchEnded(engine::Touch* touch) {
    if (!contains(touch)) return;
    LevelSelectScene* screen = m_screen.get();
    // The sound depends on the screen's answer, so a refused selection stays silent.
    if (screen && screen->selectLevel(m_level, false)) engine::Audio::getInstance()->playEffect(kTapSound);
}

bool LevelItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFrame", m_sprFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "levelMinRank", m_levelMinRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "levelPic", m_levelPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "levelNameSmall", m_levelNameSmall);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLastLevel", m_sprLastLevel);
    // Layout names count the stars from 1, the array from 0.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelItemEvaluation1", m_stars[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelItemEvaluation2", m_stars[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelItemEvaluation3", m_stars[2]);
    return false;
}

// Hiding the stars here is what allows setupLevel() to do nothing but show them.
void LevelItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (const auto& star : m_stars) PopupSupport::show(star, false);
    // The digit picture is cut into cells of 22 by 35 starting at '0', so '7' is the eighth cell.
    // The text stays empty until setupLevel().
    m_levelNumber = engine::LabelAtlas::create("", kDigits, kDigitWidth, kDigitHeight, '0');
    if (!m_levelNumber) return;
    m_levelNumber->setAnchorPoint(engine::Point(0.5f, 0.5f));
    if (m_levelNameSmall) {
        // The position is copied before the placeholder is hidden; without a placeholder the
        // number stays at the default position.
        m_levelNumber->setPosition(m_levelNameSmall->getPosition());
        m_levelNameSmall->setVisible(false);
    }
    addChild(m_levelNumber.get());
}
