/*
 * Keeps nested drawing targets as a linked stack: s_active is the innermost one and m_previous
 * leads to the one it interrupted. begin() pushes and end() pops, while end() on a target that is
 * not on top does nothing. Recorded draws pile up across plain begin() calls until
 * beginWithClear() empties the list.
 */
#include "platform/nodes/RenderTexture.h"

namespace engine {

RenderTexture* RenderTexture::s_active = nullptr;
bool RenderTexture::s_available = true;

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    return engine::create<RenderTexture>(width, height, format);
}

bool RenderTexture::init(int width, int height, PixelFormat format) {
    if (!s_available || width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) return false;
    // The pixel format reaches the texture through a global default, so the old default is put
    // back right after the one call.
    PixelFormat previous = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(format);
    Texture2D* texture = Texture2D::create(width, height);
    Texture2D::setDefaultAlphaPixelFormat(previous);
    m_sprite = Sprite::createWithTexture(texture);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return m_sprite != nullptr;
}

RenderTexture::~RenderTexture() {
    if (s_active == this) s_active = m_previous;
}

void RenderTexture::begin() {
    // A second begin() would otherwise overwrite m_previous with this target and lose the outer
    // one.
    if (isDrawing()) return;
    m_previous = s_active;
    s_active = this;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    m_clearColor = Color4F{r, g, b, a};
    m_draws.clear();
    begin();
}

void RenderTexture::end() {
    if (!isDrawing()) return;
    s_active = m_previous;
    m_previous = nullptr;
}

void RenderTexture::recordDraw(const Node* node) {
    auto* sprite = dynamic_cast<const Sprite*>(node);
    m_draws.push_back(Draw{node, node->getPosition(), node->getDisplayedColor(), node->getDisplayedOpacity(),
                           sprite ? sprite->getBlendFunc() : BlendFunc()});
}

}  // namespace engine
