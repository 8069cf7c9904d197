#pragma once

#include "platform/nodes/Layer.h"

namespace engine {

// A layer filled with one colour and opacity (headless: kept as properties).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Canvas& canvas) override;

protected:
    LayerColor() = default;

private:
    BlendFunc m_blendFunc;
};

}  // namespace engine
