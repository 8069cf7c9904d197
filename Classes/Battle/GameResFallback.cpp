// Weak stand-ins for the resource-table lookups that DataTables forwards to,
// so that the libraries link while the tables live in another branch. Any
// linked-in definition of the tables replaces them; remove this file once the
// tables are part of the build.

#include <tinyxml.h>

#include "Model/GameRes.h"

#define VELMORA_WEAK __attribute__((weak))

VELMORA_WEAK TiXmlElement* GameRes::resFindCreatureData(int) { return nullptr; }
VELMORA_WEAK TiXmlElement* GameRes::resFindSkillData(int) { return nullptr; }
VELMORA_WEAK TiXmlElement* GameRes::resFindEffectData(int) { return nullptr; }
VELMORA_WEAK TiXmlElement* GameRes::resFindAwake(int, int) { return nullptr; }
VELMORA_WEAK TiXmlElement* GameRes::resFindGemEffectData(int) { return nullptr; }
VELMORA_WEAK TiXmlElement* GameRes::resFindFateEffect(int) { return nullptr; }
VELMORA_WEAK TiXmlElement* GameRes::resFindQuest(int) { return nullptr; }
VELMORA_WEAK int GameRes::resFindLevelUpExp(int) { return -1; }
VELMORA_WEAK std::string GameRes::resGetUIMessage(const std::string& key, bool fallbackToKey) {
    return fallbackToKey ? key : std::string();
}
VELMORA_WEAK TiXmlDocument& GameRes::getGloryDoc() {
    static TiXmlDocument s_doc;
    return s_doc;
}
