/*
 * Gives a pickable widget its sprite from a picture name and swaps between the plain and the "_l"
 * frame as the widget is offered or withdrawn.
 */
#include "Client/BattleScene/ActiveSelection.h"

#include "Client/CTexture2DCache.h"

using namespace engine;

bool ActiveSelection::init() {
    return Sprite::init();
}

bool ActiveSelection::init(int type, int side, const std::string& picture, int index) {
    if (!Sprite::init()) return false;
    m_type = type;
    m_side = side;
    m_picName = picture;
    m_index = index;
    if (!picture.empty()) setTexture(findTexture2D(picture + ".png"));
    return true;
}

void ActiveSelection::activeSelect() {
    if (m_picName.empty()) return;
    // A missing frame leaves the current picture in place.
    if (SpriteFrame* frame = findFrame(m_picName + "_l.png")) setDisplayFrame(frame);
}

void ActiveSelection::disactiveSelect() {
    if (m_picName.empty()) return;
    if (SpriteFrame* frame = findFrame(m_picName + ".png")) setDisplayFrame(frame);
}
