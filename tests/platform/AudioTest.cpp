/*
 * Drives the shared Audio object through a run of music and effect calls, then checks its playing
 * state and the texts it recorded for them, in call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/audio/Audio.h"

using namespace engine;

class AudioTest : public EngineTest {};

TEST_F(AudioTest, RecordsMusicAndEffects) {
    Audio* audio = Audio::getInstance();
    audio->playBackgroundMusic("music/bg.mp3", true);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Effect ids count up from 1 in the order of play.
    EXPECT_EQ(audio->playEffect("soundeff/soundeff_0003.mp3"), 1u);
    EXPECT_EQ(audio->playEffect("soundeff/soundeff_0001.mp3"), 2u);
    // A volume above 1 is capped, so the log shows 1.00.
    audio->setEffectsVolume(1.5f);
    // Ending stops the music but keeps both lists, which are read below.
    audio->end();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getPlayedEffects(),
              (std::vector<std::string>{"soundeff/soundeff_0003.mp3", "soundeff/soundeff_0001.mp3"}));
    EXPECT_EQ(audio->getCalls(),
              (std::vector<std::string>{"play music music/bg.mp3 loop", "pause music", "resume music",
                                        "effect soundeff/soundeff_0003.mp3",
                                        "effect soundeff/soundeff_0001.mp3", "effects volume 1.00", "end"}));
}
