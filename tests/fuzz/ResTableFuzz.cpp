// Arbitrary text as one of the 29 data files in the cache, loaded as the game
// loads its tables; every record then goes through the lookups and the
// record readers of the model. The first byte picks the file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/RandomCardData.h"
#include "Model/Reward.h"
#include "Model/Task.h"
#include "SmallStack.h"
#include "platform/base/Log.h"

namespace {

// Each input takes the place of one cache file, and the whole set of tables is then loaded again
// from the cache. The lookups run on the loaded maps, and five of the loaded documents go record
// by record through the model's readers. GameRes keeps its tables in static members, so they
// outlive an input until the next load. The names listed here are filled once at start, after the
// private folder is made.
std::vector<std::string> s_names;

// Each reader gets every record, whichever table it came from, so a reader also meets elements
// written for another type. Each call has a fresh temporary object, so no reader sees what another
// left behind. A document without a root gives no records.
void readRecords(TiXmlDocument& doc) {
    const TiXmlElement* root = doc.RootElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        CardData().import(e);
        Equipment().import(e);
        Item().fillData(e);
        ItemManager().fillData(e);
        RandomCardData().import(e);
        Reward().fromXml(e);
        Reward().fromLocalXml(e);
        Task().import(e);
        Task().fillData(e);
    }
}

void lookUp() {
    for (const auto& [id, e] : GameRes::s_questMap) GameRes::resFindQuestByOpenLevel(id);
    for (const auto& [key, text] : GameRes::s_uimessages) GameRes::resGetUIMessage(key, false);
    for (const auto& [magic, list] : GameRes::s_skillLearns) GameRes::resFindSkillLearn(magic, 0);
    for (const auto& [step, pages] : GameRes::s_tutorialRes) {
        for (const auto& [page, e] : pages) GameRes::resFindTutorialData(step, page);
    }
    for (const auto& [lv, exp] : GameRes::s_levelUpExp) GameRes::resFindLevelUpExp(lv);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeFuzzFolder("res");
    s_names = GameRes::dataFileNames();
    engine::LogCapture quiet;
    GameRes::loadRes(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The remainder keeps any byte within the list: with 29 names, byte 30 picks index 1.
    const std::string& name = s_names[data[0] % s_names.size()];
    // The stream is a temporary, so the file is closed at the end of this statement, before
    // loadRes reads it. An input of one byte leaves an empty file.
    std::ofstream(GameRes::cachePath(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    engine::LogCapture quiet;
    runOnSmallStack([&] {
        GameRes::loadRes(true);
        lookUp();
        TiXmlDocument* docs[] = {&GameRes::doc_quest, &GameRes::doc_item, &GameRes::doc_equipment,
                                 &GameRes::doc_randomCard, &GameRes::doc_creature};
        for (TiXmlDocument* doc : docs) readRecords(*doc);
    });
    // If the file stayed, a later input that picks another name would load this one too, and its
    // result would depend on what ran before.
    std::remove(GameRes::cachePath(name).c_str());
    return 0;
}
