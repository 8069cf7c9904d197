#pragma once

#include <string>

#include "platform/base/Color.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"
#include "platform/text/TextAlignment.h"

// A text with an outline, for names and numbers over busy pictures. The
// engine's label has none, so the text is drawn 24 times around a circle in
// the outline colour into a render texture, once more in its own colour in
// the middle, and the texture is shown as the node's only child. Each change
// of text or colour redraws it (25 draws), so both setters compare first.
class StrokeLabel : public engine::Node {
public:
    static StrokeLabel* create(
        const std::string& text, const std::string& fontName, float fontSize, float strokeSize,
        const engine::Color3B& strokeColor, engine::TextAlignment alignment = engine::TextAlignment::Center,
        engine::VerticalTextAlignment verticalAlignment = engine::VerticalTextAlignment::Center);
    bool init(const std::string& text, const std::string& fontName, float fontSize, float strokeSize,
              const engine::Color3B& strokeColor, engine::TextAlignment alignment,
              engine::VerticalTextAlignment verticalAlignment);

    void setString(const std::string& text);
    void setColor(const engine::Color3B& color) override;
    void updateStroke();

    const std::string& getString() const;
    engine::LabelTTF* getLabel() const { return m_label.get(); }
    // Both null while render textures cannot be made (the plain label is
    // shown instead).
    engine::Sprite* getStrokeSprite() const { return m_strokeSprite.get(); }
    engine::RenderTexture* getCanvas() const { return m_canvas.get(); }

protected:
    StrokeLabel() = default;

private:
    // Takes whichever picture the last rebuild left in the scene out of it.
    void detachPicture();

    float m_strokeSize = 1.0f;
    engine::Color3B m_strokeColor = engine::Color3B::black();
    engine::RefPtr<engine::LabelTTF> m_label;
    // Owns the texture the stroke sprite shows.
    engine::RefPtr<engine::RenderTexture> m_canvas;
    engine::RefPtr<engine::Sprite> m_strokeSprite;
};
