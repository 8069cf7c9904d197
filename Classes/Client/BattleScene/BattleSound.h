#pragma once

#include <string>

#include "platform/audio/Audio.h"
#include "platform/files/FileUtils.h"

// Effect sounds of the battle widgets, by file name through the search paths.
inline void playBattleEffect(const std::string& file) {
    engine::Audio::getInstance()->playEffect(engine::FileUtils::getInstance()->fullPathForFilename(file));
}
