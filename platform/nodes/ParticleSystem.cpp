/*
 * Loads an emitter's settings from XML and simulates how many particles are alive and for how
 * long; positions and colours are not computed here. m_lives holds the remaining seconds of each
 * live particle. Entering the scene schedules update, which ages the particles, emits new ones
 * while the system is active and, once it has stopped and emptied, can remove the node.
 */
#include "platform/nodes/ParticleSystem.h"

#include <tinyxml.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/files/XmlFile.h"
#include "platform/textures/TextureCache.h"

namespace engine {
namespace {
void read(const TiXmlElement* e, const std::string& name, float& field) {
    // Starts from the current value, and a missing or non-numeric attribute leaves the field as it
    // was, so the defaults in Config survive.
    double value = field;
    if (e->QueryDoubleAttribute(name.c_str(), &value) == TIXML_SUCCESS) field = static_cast<float>(value);
}

void read(const TiXmlElement* e, const std::string& name, Point& field) {
    // The components are separate attributes: "gravity" is read from gravityX and gravityY.
    read(e, name + "X", field.x);
    read(e, name + "Y", field.y);
}

void read(const TiXmlElement* e, const std::string& name, Color4F& field) {
    read(e, name + "R", field.r);
    read(e, name + "G", field.g);
    read(e, name + "B", field.b);
    read(e, name + "A", field.a);
}

void readConfig(const TiXmlElement* e, ParticleSystem::Config& c) {
    e->QueryIntAttribute("totalParticles", &c.totalParticles);
    int mode = 0, positionType = 0, additive = 0;
    e->QueryIntAttribute("emitterMode", &mode);
    e->QueryIntAttribute("positionType", &positionType);
    e->QueryIntAttribute("blendAdditive", &additive);
    // A mode other than 1, including a missing one, means Gravity.
    c.emitterMode = mode == 1 ? ParticleSystem::EmitterMode::Radius : ParticleSystem::EmitterMode::Gravity;
    // Clamped before the cast so that the enum gets a value from 0 to 2; 7 becomes 2.
    c.positionType = static_cast<ParticleSystem::PositionType>(std::clamp(positionType, 0, 2));
    c.blendAdditive = additive != 0;
    const std::pair<const char*, float*> floats[] = {{"duration", &c.duration},
                                                     {"angle", &c.angle},
                                                     {"angleVar", &c.angleVar},
                                                     {"speed", &c.speed},
                                                     {"speedVar", &c.speedVar},
                                                     {"radialAccel", &c.radialAccel},
                                                     {"radialAccelVar", &c.radialAccelVar},
                                                     {"tangentialAccel", &c.tangentialAccel},
                                                     {"tangentialAccelVar", &c.tangentialAccelVar},
                                                     {"startRadius", &c.startRadius},
                                                     {"startRadiusVar", &c.startRadiusVar},
                                                     {"endRadius", &c.endRadius},
                                                     {"endRadiusVar", &c.endRadiusVar},
                                                     {"rotatePerSecond", &c.rotatePerSecond},
                                                     {"rotatePerSecondVar", &c.rotatePerSecondVar},
                                                     {"life", &c.life},
                                                     {"lifeVar", &c.lifeVar},
                                                     {"startSize", &c.startSize},
                                                     {"startSizeVar", &c.startSizeVar},
                                                     {"endSize", &c.endSize},
                                                     {"endSizeVar", &c.endSizeVar},
                                                     {"startSpin", &c.startSpin},
                                                     {"startSpinVar", &c.startSpinVar},
                                                     {"endSpin", &c.endSpin},
                                                     {"endSpinVar", &c.endSpinVar},
                                                     {"emissionRate", &c.emissionRate}};
    for (const auto& entry : floats) read(e, entry.first, *entry.second);
    read(e, "gravity", c.gravity);
    read(e, "posVar", c.posVar);
    read(e, "startColor", c.startColor);
    read(e, "startColorVar", c.startColorVar);
    read(e, "endColor", c.endColor);
    read(e, "endColorVar", c.endColorVar);
    if (const char* texture = e->Attribute("texture")) c.textureFile = texture;
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    return createWith<ParticleSystem>([&](ParticleSystem* p) { return p->initWithFile(file); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createWith<ParticleSystem>([&](ParticleSystem* p) { return p->initWithTotalParticles(count); });
}

bool ParticleSystem::initWithFile(const std::string& file) {
    TiXmlDocument document;
    if (!XmlFile::load(file, document)) {
        log("%s not found", file.c_str());
        return false;
    }
    readConfig(document.RootElement(), m_config);
    // Without a rate of its own, the system emits just enough to keep the full count alive: 100
    // particles living 2 seconds give 50 per second. The life check avoids a division by zero.
    if (m_config.emissionRate <= 0 && m_config.life > 0)
        m_config.emissionRate = m_config.totalParticles / m_config.life;
    if (!m_config.textureFile.empty())
        m_texture = TextureCache::getInstance()->addImage(m_config.textureFile);
    return initWithTotalParticles(m_config.totalParticles);
}

bool ParticleSystem::initWithTotalParticles(int count) {
    // A negative count becomes 0, with which emit adds nothing.
    m_config.totalParticles = std::max(0, count);
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

// Ends emission only; particles already alive run out their time in update.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // Drops the live particles at once, so the restarted system begins empty.
    m_lives.clear();
}

void ParticleSystem::onEnter() {
    // Must come first: it marks the node as running, and scheduling before that would register the
    // update as paused.
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::emit(float dt) {
    if (m_config.emissionRate <= 0) return;
    // Fractions carry over between frames: at 25 per second, a step of 0.1 adds 2.5, so two
    // particles start and 0.5 is kept.
    m_emitCounter += dt * m_config.emissionRate;
    // The small tolerance lets a sum that rounding left just under 1 still count as a whole
    // particle.
    while (m_emitCounter >= 1 - 1e-9 && static_cast<int>(m_lives.size()) < m_config.totalParticles) {
        m_lives.push_back(m_config.life);
        m_emitCounter -= 1;
    }
    // At the limit the backlog is dropped; otherwise it would burst out as soon as places became
    // free.
    if (static_cast<int>(m_lives.size()) >= m_config.totalParticles) m_emitCounter = 0;
}

void ParticleSystem::update(float dt) {
    // Ageing comes before emission, so new particles do not lose this frame's time and places
    // freed now can be refilled in the same update.
    for (double& life : m_lives) life -= dt;
    m_lives.erase(std::remove_if(m_lives.begin(), m_lives.end(), [](double life) { return life <= 1e-9; }),
                  m_lives.end());
    if (m_active) {
        emit(dt);
        m_elapsed += dt;
        // Checked after emit, so the step that reaches the duration still emits. An infinite
        // duration skips the check.
        if (m_config.duration != kDurationInfinity && m_elapsed >= m_config.duration - 1e-6) stopSystem();
    }
    // Stopping is not enough: the node stays until its last particle has expired.
    if (!m_active && m_lives.empty() && m_autoRemoveOnFinish) {
        unscheduleUpdate();
        // Kept as the last statement because it may destroy this object.
        removeFromParentAndCleanup(true);
    }
}

}  // namespace engine
