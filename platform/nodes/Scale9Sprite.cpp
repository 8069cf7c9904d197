/*
 * Builds a node from one sprite frame and paints it as a grid of three by three slices. The
 * factories resolve a file or a frame name to a frame and end in initWithSpriteFrame(), which
 * refuses null. draw() computes four cut lines per axis, once in the picture and once in the node,
 * and pairs them slice by slice. If the canvas cannot show a slice, a placeholder takes over.
 */
#include "platform/nodes/Scale9Sprite.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/draw/Canvas.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace engine {
namespace {
SpriteFrame* wholeFileFrame(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

// A missing name is logged here and passed on as null, which makes the creation fail later.
SpriteFrame* namedFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) log("%s not found", name.c_str());
    return frame;
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return engine::create<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName) {
    return createWithSpriteFrame(wholeFileFrame(fileName));
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& rect, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrame::create(fileName, rect), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithSpriteFrame(frame, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWith<Scale9Sprite>(
        [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(namedFrame(name));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(namedFrame(name), capInsets);
}

bool Scale9Sprite::init() {
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    init();
    m_capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

// A new frame resets the content size to the picture's own, so a preferred size has to be set
// after the frame. A null frame leaves the size as it was, and draw() then paints nothing.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    if (frame) setContentSize(frame->getOriginalSize());
}

Size Scale9Sprite::getOriginalSize() const {
    return m_frame ? m_frame->getOriginalSize() : Size();
}

void Scale9Sprite::draw(Canvas& canvas) {
    const Size& size = getContentSize();
    if (!m_frame || !m_frame->getTexture()) return;
    Texture2D* texture = m_frame->getTexture();
    const Rect& frame = m_frame->getRect();
    Rect centre = m_capInsets;
    // One empty side is enough to drop the insets: a 90 by 60 frame then gets a centre of 30 by 20
    // starting at (30, 20).
    if (centre.size.width <= 0 || centre.size.height <= 0) {
        centre =
            Rect(frame.size.width / 3, frame.size.height / 3, frame.size.width / 3, frame.size.height / 3);
    }
    // Source columns and rows in picture pixels (rows from the top), and
    // where they land (rows from the bottom).
    float sourceX[] = {0, centre.origin.x, centre.getMaxX(), frame.size.width};
    float sourceY[] = {0, centre.origin.y, centre.getMaxY(), frame.size.height};
    float left = sourceX[1], right = frame.size.width - sourceX[2];
    float top = sourceY[1], bottom = frame.size.height - sourceY[2];
    // Corners of 20 and 20 in a width of 30 shrink by 30 / 40 = 0.75 to 15 each, which leaves no
    // middle column. In a width of 40 or more the factor is 1. Each axis shrinks by itself.
    float shrinkX = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    float shrinkY = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    float destX[] = {0, left * shrinkX, size.width - right * shrinkX, size.width};
    // Descends because picture rows count from the top and node coordinates from the bottom:
    // height 100 with top 10 and bottom 20 gives 100, 90, 20, 0. A row's lower edge is therefore
    // destY[row + 1].
    float destY[] = {size.height, size.height - top * shrinkY, bottom * shrinkY, 0};
    bool shown = true;
    for (int row = 0; row < 3 && shown; ++row) {
        for (int column = 0; column < 3 && shown; ++column) {
            Rect source(frame.origin.x + sourceX[column], frame.origin.y + sourceY[row],
                        sourceX[column + 1] - sourceX[column], sourceY[row + 1] - sourceY[row]);
            Rect dest(destX[column], destY[row + 1], destX[column + 1] - destX[column],
                      destY[row] - destY[row + 1]);
            // Insets that touch an edge, or a size that leaves no middle, give empty slices. They
            // are skipped without counting as a failed draw.
            if (source.size.width <= 0 || source.size.height <= 0 || dest.size.width <= 0 ||
                dest.size.height <= 0)
                continue;
            // The first slice the canvas refuses ends both loops, and the placeholder then covers
            // the whole content size.
            shown = canvas.drawTexture(texture, source, false, dest, false, false, getDisplayedColor(),
                                       getDisplayedOpacity());
        }
    }
    if (shown) return;
    const std::string& path = texture->getPath();
    // For a path without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is the label.
    canvas.drawPlaceholder(Rect(0, 0, size.width, size.height), path.substr(path.find_last_of('/') + 1),
                           getDisplayedOpacity());
}

}  // namespace engine
