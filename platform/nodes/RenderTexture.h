#pragma once

#include <vector>

#include "platform/nodes/Sprite.h"

namespace engine {

// An off-screen picture that nodes are drawn into between begin() and
// end(). Headless: each visit() in between is recorded as a draw with the
// node's position, colour, opacity and (for sprites and labels) blend
// function at that moment. Creation fails (null)
// for a size below 1 or above kMaxSize, and while tests make it unavailable.
class RenderTexture : public Node {
public:
    static constexpr int kMaxSize = 4096;

    struct Draw {
        const Node* node;
        Point position;
        Color3B color;
        std::uint8_t opacity;
        BlendFunc blend;
    };

    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    bool init(int width, int height, PixelFormat format);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return s_active == this; }
    // The sprite showing the texture.
    Sprite* getSprite() const { return m_sprite.get(); }
    const std::vector<Draw>& getDraws() const { return m_draws; }
    size_t getDrawCount() const { return m_draws.size(); }
    const Color4F& getClearColor() const { return m_clearColor; }

    void recordDraw(const Node* node);
    static RenderTexture* getActive() { return s_active; }
    // Tests: makes every create fail (a device out of texture memory).
    static void setAvailable(bool available) { s_available = available; }

    ~RenderTexture() override;

protected:
    RenderTexture() = default;

private:
    RefPtr<Sprite> m_sprite;
    std::vector<Draw> m_draws;
    Color4F m_clearColor{0, 0, 0, 0};
    RenderTexture* m_previous = nullptr;
    static RenderTexture* s_active;
    static bool s_available;
};

}  // namespace engine
