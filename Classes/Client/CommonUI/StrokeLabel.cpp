/*
 * Draws outlined text into a render texture and then shows only the finished picture. Rebuilds go
 * through updateStroke: it clears what the last one left in the scene, lends the label to the
 * texture with changed colour, blend and position, then gives colour and blend back. The label
 * thus stays the one place where text and colour are kept, held by reference while it is out of
 * the scene. When no texture can be made, the label itself becomes the child.
 */
#include "Client/CommonUI/StrokeLabel.h"

#include <cmath>

#include "platform/base/Log.h"

using namespace engine;

namespace {
// The outline is drawn at every 15 degrees around the text.
constexpr int kOutlinePasses = 24;
constexpr float kPassDegrees = 360.0f / kOutlinePasses;
// Adds each pass to what is already in the texture, so overlapping passes build up the outline
// instead of replacing one another.
const BlendFunc kAdditiveBlend{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
}  // namespace

StrokeLabel* StrokeLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                                 float strokeSize, const Color3B& strokeColor, TextAlignment alignment,
                                 VerticalTextAlignment verticalAlignment) {
    return engine::create<StrokeLabel>(text, fontName, fontSize, strokeSize, strokeColor, alignment,
                                       verticalAlignment);
}

bool StrokeLabel::init(const std::string& text, const std::string& fontName, float fontSize, float strokeSize,
                       const Color3B& strokeColor, TextAlignment alignment,
                       VerticalTextAlignment verticalAlignment) {
    if (!Node::init()) return false;
    m_strokeSize = strokeSize;
    m_strokeColor = strokeColor;
    m_label = LabelTTF::create(text, fontName, fontSize, Size(), alignment, verticalAlignment);
    updateStroke();
    return true;
}

const std::string& StrokeLabel::getString() const {
    // The method returns a reference, so the text given for a missing label must outlive the call.
    static const std::string empty;
    return m_label ? m_label->getString() : empty;
}

void StrokeLabel::setString(const std::string& text) {
    if (!m_label) {
        log("StrokeLabel::setString: no label");
        return;
    }
    if (m_label->getString() == text) return;
    m_label->setString(text);
    updateStroke();
}

void StrokeLabel::setColor(const Color3B& color) {
    if (!m_label) {
        log("StrokeLabel::setColor: no label");
        return;
    }
    if (m_label->getColor() == color) return;
    m_label->setColor(color);
    updateStroke();
}

void StrokeLabel::detachPicture() {
    if (m_strokeSprite) {
        removeChild(m_strokeSprite.get(), true);
        m_strokeSprite = RefPtr<Sprite>();
    }
    m_canvas = RefPtr<RenderTexture>();
    // A previous fallback left the plain label in the scene; adding it again
    // would fail and a later picture would sit beside it.
    if (m_label && m_label->getParent() == this) removeChild(m_label.get(), true);
}

void StrokeLabel::updateStroke() {
    detachPicture();
    if (!m_label) return;
    const Size textSize = m_label->getContentSize();
    // The outline reaches past the text on both sides: a 100 by 20 text with a stroke of 2 needs
    // 104 by 24. Fractions are cut off.
    const int width = static_cast<int>(textSize.width + 2 * m_strokeSize);
    const int height = static_cast<int>(textSize.height + 2 * m_strokeSize);
    RenderTexture* target = RenderTexture::create(width, height);
    if (!target) {
        log("create render texture failed !!!!");
        addChild(m_label.get());
        setContentSize(textSize);
        return;
    }

    const Color3B color = m_label->getColor();
    const BlendFunc blend = m_label->getBlendFunc();
    m_label->setColor(m_strokeColor);
    m_label->setBlendFunc(kAdditiveBlend);
    m_label->setAnchorPoint(Point(0.5f, 0.5f));
    const float centreX = width / 2.0f;
    const float centreY = height / 2.0f;
    target->begin();
    for (int pass = 0; pass < kOutlinePasses; ++pass) {
        // Pass 0 shifts the text along y only and pass 6, at 90 degrees, along x only. Pass 23 is
        // at 345 degrees, so no pass repeats the first.
        const float radians = pass * kPassDegrees * static_cast<float>(M_PI) / 180.0f;
        m_label->setPosition(
            Point(centreX + std::sin(radians) * m_strokeSize, centreY + std::cos(radians) * m_strokeSize));
        m_label->visit();
    }
    // Restored before the middle draw, and also because setColor compares with the label's colour
    // and the next rebuild reads it from there.
    m_label->setColor(color);
    m_label->setBlendFunc(blend);
    m_label->setPosition(Point(centreX, centreY));
    m_label->visit();
    target->end();

    Sprite* picture = target->getSprite();
    picture->getTexture()->setAliasTexParameters();
    // Render textures are stored upside down.
    picture->setFlipY(true);
    picture->setAnchorPoint(Point(0.5f, 0.5f));
    // With its anchor in the middle, the picture is centred on the node's origin.
    picture->setPosition(Point(0, 0));
    m_canvas = target;
    m_strokeSprite = picture;
    setContentSize(picture->getContentSize());
    addChild(picture);
}
