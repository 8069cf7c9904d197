/*
 * Fills its content rectangle with one colour. The shorter init forms fill in defaults,
 * transparent black and the window size, and end in the three-argument one, which splits the
 * colour into node colour and opacity.
 */
#include "platform/nodes/LayerColor.h"

#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

namespace engine {

LayerColor* LayerColor::create() {
    return engine::create<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return engine::create<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return engine::create<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return init(color, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // Must run before setContentSize, because it sets the window size itself.
    Layer::init();
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Canvas& canvas) {
    const Size& size = getContentSize();
    // Displayed values include the tint and opacity of cascading ancestors.
    canvas.fillRect(Rect(0, 0, size.width, size.height), getDisplayedColor(), getDisplayedOpacity());
}

}  // namespace engine
