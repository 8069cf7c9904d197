/*
 * Models a sound engine as state plus a log. Each playback or volume call updates the flags,
 * volumes or effect list it concerns and then records a line, even when the state did not change.
 * Playing and paused are separate flags, and music counts as playing only when the first is set
 * and the second is not.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::string volumeLine(const char* what, float volume) {
    char line[64];
    // Output is cut to fit the buffer; a volume of 0.5 reads "music volume 0.50".
    std::snprintf(line, sizeof line, "%s volume %.2f", what, volume);
    return line;
}
}  // namespace

Audio* Audio::getInstance() {
    static Audio s_instance;
    return &s_instance;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    m_music = file;
    m_musicPlaying = true;
    // A new track starts unpaused even if the previous one was paused.
    m_musicPaused = false;
    record("play music " + file + (loop ? " loop" : ""));
}

void Audio::stopBackgroundMusic() {
    m_musicPlaying = false;
    m_musicPaused = false;
    record("stop music");
}

void Audio::pauseBackgroundMusic() {
    // Without music the flag stays clear, but the call is still logged.
    if (m_musicPlaying) m_musicPaused = true;
    record("pause music");
}

void Audio::resumeBackgroundMusic() {
    // Leaves m_musicPlaying alone, so resuming after a stop does not restart the track.
    m_musicPaused = false;
    record("resume music");
}

void Audio::setBackgroundMusicVolume(float volume) {
    // The log shows the clamped value, so 1.5 is recorded as 1.00.
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    record(volumeLine("music", m_musicVolume));
}

unsigned Audio::playEffect(const std::string& file, bool loop) {
    m_effects.push_back(file);
    record("effect " + file + (loop ? " loop" : ""));
    // Incremented before returning, so 0 is not handed out as the first id.
    return ++m_nextEffectId;
}

void Audio::stopAllEffects() {
    record("stop effects");
}

void Audio::pauseAllEffects() {
    record("pause effects");
}

void Audio::resumeAllEffects() {
    record("resume effects");
}

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    record(volumeLine("effects", m_effectsVolume));
}

void Audio::end() {
    m_musicPlaying = false;
    m_musicPaused = false;
    record("end");
}

// Assigns a fresh object in place: pointers from getInstance stay valid while logs, volumes and
// ids start over.
void Audio::reset() {
    *this = Audio();
}

}  // namespace engine
