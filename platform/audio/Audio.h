#pragma once

#include <string>
#include <vector>

namespace engine {

// The sound engine: one background-music track and fire-and-forget effects.
// Headless: nothing is heard; every call is recorded as a line ("play
// music soundeff/x.mp3 loop", "effect soundeff/x.mp3", ...) and the state
// is kept, so tests can read what a screen played.
class Audio {
public:
    static Audio* getInstance();

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return m_musicPlaying && !m_musicPaused; }
    const std::string& getBackgroundMusic() const { return m_music; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    // An id for the played effect (1, 2, ...).
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }
    // Every effect played, in order.
    const std::vector<std::string>& getPlayedEffects() const { return m_effects; }

    // Shuts the engine down; the music stops.
    void end();

    const std::vector<std::string>& getCalls() const { return m_calls; }
    void reset();

private:
    Audio() = default;
    void record(const std::string& line) { m_calls.push_back(line); }

    std::string m_music;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_nextEffectId = 0;
    std::vector<std::string> m_effects;
    std::vector<std::string> m_calls;
};

}  // namespace engine
