#pragma once

#include <string>
#include <vector>

#include "platform/nodes/Node.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// An emitter of particles, from a file or built in code.
//
// Files are XML of this engine's own: one element whose attributes carry
// the fields of Config by name, for example
//   <particleSystem totalParticles="80" duration="0.5" life="0.5"
//                   emissionRate="160" texture="stars.png" startColorR="1"/>
// (colours as startColorR/G/B/A, startColorVarR/..., endColor..., vectors
// as gravityX/Y and posVarX/Y). A missing file gives null.
//
// Headless: particles are counted, not drawn. While the system runs (in the
// running scene, director not paused) it emits emissionRate particles per
// second up to totalParticles alive, each living `life` seconds; after
// `duration` seconds (kDurationInfinity: never) it stops emitting, and with
// auto-remove it removes itself from its parent (with cleanup) once the
// last particle has died.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    // The end size that means "the start size".
    static constexpr float kStartSizeEqualToEndSize = -1;

    enum class EmitterMode { Gravity, Radius };
    enum class PositionType { Free, Relative, Grouped };

    struct Config {
        int totalParticles = 0;
        float duration = kDurationInfinity;
        EmitterMode emitterMode = EmitterMode::Gravity;
        PositionType positionType = PositionType::Free;
        Point gravity;
        float angle = 0, angleVar = 0;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
        Point posVar;
        float life = 0, lifeVar = 0;
        float startSize = 0, startSizeVar = 0;
        float endSize = 0, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Color4F startColor, startColorVar{0, 0, 0, 0};
        Color4F endColor, endColorVar{0, 0, 0, 0};
        float emissionRate = 0;
        bool blendAdditive = false;
        std::string textureFile;
    };

    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithTotalParticles(int count);
    bool initWithFile(const std::string& file);
    bool initWithTotalParticles(int count);

    Config& config() { return m_config; }
    const Config& config() const { return m_config; }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    Texture2D* getTexture() const { return m_texture.get(); }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    bool isActive() const { return m_active; }
    size_t getParticleCount() const { return m_lives.size(); }
    double getElapsed() const { return m_elapsed; }
    void stopSystem();
    void resetSystem();

    void onEnter() override;
    void update(float dt) override;

protected:
    ParticleSystem() = default;

private:
    void emit(float dt);

    Config m_config;
    RefPtr<Texture2D> m_texture;
    bool m_autoRemoveOnFinish = false;
    bool m_active = true;
    double m_elapsed = 0;
    double m_emitCounter = 0;
    std::vector<double> m_lives;
};

}  // namespace engine
