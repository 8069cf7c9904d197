// The resource tables of GameRes: the documents, their indexes and lookups,
// and the loading of every data file.
#include "Model/GameRes.h"

#include <utility>

#include "Model/XmlRead.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/files/XmlText.h"

// GameResFiles.def is included several times with different macro bodies. In this pass each row
// defines its document, and a row keyed by one int defines its index as well.
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) \
    TiXmlDocument GameRes::doc;                              \
    GameRes::ElementIndex GameRes::index;
#define GAMERES_FILE(file, folder, doc, indexer) TiXmlDocument GameRes::doc;
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE
TiXmlDocument GameRes::doc_shopItemChange;
GameRes::ElementIndex GameRes::s_shopItemChangeRes, GameRes::s_levelDataMap;
GameRes::ElementLists GameRes::s_skillLearns;
GameRes::ElementPairs GameRes::s_tutorialRes, GameRes::s_awakeRes;
std::map<std::string, std::string> GameRes::s_uimessages;
std::map<int, int> GameRes::s_levelUpExp, GameRes::s_equipmentUpgradeCost;
bool GameRes::s_loaded = false;
std::function<void()> GameRes::s_loadedHook;

namespace {
// Each indexer empties its index and, given a root, fills it from the root's
// child elements.
using Indexer = void (*)(TiXmlElement* root);

// One row of the loading table. A row sets either index and key, or other; the unused members are
// null, and reindex picks the way by testing them.
struct DataFile {
    const char* name;
    const char* folder;
    TiXmlDocument* doc;
    // For the tables keyed by one int attribute.
    GameRes::ElementIndex* index;
    const char* key;
    // For the other shapes.
    Indexer other;

    void reindex(TiXmlElement* root) const;
};

// Visits the direct children of the root, whatever their tag names. A null root visits nothing,
// which is why an indexer called with null only empties its index.
template <typename Visit>
void forEachRecord(TiXmlElement* root, Visit visit) {
    if (!root) return;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) visit(e);
}

// A record without the key keeps the last key read (the reader leaves the
// variable unchanged when the attribute is missing).
void indexById(GameRes::ElementIndex& index, const char* key, TiXmlElement* root) {
    index.clear();
    int id = 0;
    forEachRecord(root, [&](TiXmlElement* e) {
        xml::readInt(e, key, id);
        // With ids 5, none, 7 the second record also lands on 5 and replaces the first. Records
        // before the first id read go under 0.
        index[id] = e;
    });
}

// Records that share a key are all kept, in document order; resFindSkillLearn uses that position
// as its n.
void indexLists(GameRes::ElementLists& index, const char* key, TiXmlElement* root) {
    index.clear();
    int id = 0;
    forEachRecord(root, [&](TiXmlElement* e) {
        xml::readInt(e, key, id);
        index[id].push_back(e);
    });
}

// Each of the two keys carries over on its own: after step 1, page 1, a record with only page 2 is
// stored under (1, 2). A repeated pair keeps the later record.
void indexPairs(GameRes::ElementPairs& index, const char* outer, const char* inner, TiXmlElement* root) {
    index.clear();
    int first = 0;
    int second = 0;
    forEachRecord(root, [&](TiXmlElement* e) {
        xml::readInt(e, outer, first);
        xml::readInt(e, inner, second);
        index[first][second] = e;
    });
}

void indexValues(std::map<int, int>& index, const char* key, const char* valueName, TiXmlElement* root) {
    index.clear();
    int id = 0;
    forEachRecord(root, [&](TiXmlElement* e) {
        xml::readInt(e, key, id);
        // Declared inside the visit, so a record without the value attribute stores 0 and not the
        // value of the record before it, unlike the key.
        int value = 0;
        xml::readInt(e, valueName, value);
        index[id] = value;
    });
}

// The text of a message is its element's first child node; no "key", no entry.
void indexMessages(TiXmlElement* root) {
    GameRes::s_uimessages.clear();
    forEachRecord(root, [](TiXmlElement* e) {
        const char* key = e->Attribute("key");
        if (!key) return;
        const TiXmlNode* text = e->FirstChild();
        // A message element with no child is stored as an empty string, so its lookup returns that
        // empty text and not the key.
        GameRes::s_uimessages[key] = text ? text->ValueStr() : std::string();
    });
}

void indexSkillLearns(TiXmlElement* root) {
    indexLists(GameRes::s_skillLearns, "magic", root);
}

void indexLevelUpExp(TiXmlElement* root) {
    indexValues(GameRes::s_levelUpExp, "lv", "exp", root);
}

void indexUpgradeCosts(TiXmlElement* root) {
    indexValues(GameRes::s_equipmentUpgradeCost, "lv", "gold", root);
}

void indexTutorial(TiXmlElement* root) {
    indexPairs(GameRes::s_tutorialRes, "step", "page", root);
}

void indexAwake(TiXmlElement* root) {
    indexPairs(GameRes::s_awakeRes, "creatureId", "awakeLv", root);
}

void DataFile::reindex(TiXmlElement* root) const {
    if (index) indexById(*index, key, root);
    if (other) other(root);
}

// The order of loading.
const DataFile kDataFiles[] = {
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) \
    {file, folder, &GameRes::doc, &GameRes::index, key, nullptr},
#define GAMERES_FILE(file, folder, doc, indexer) {file, folder, &GameRes::doc, nullptr, nullptr, indexer},
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE
};

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

// Looks up without operator[], which would insert a null entry for every missing id.
TiXmlElement* find(const GameRes::ElementIndex& index, int id) {
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

TiXmlElement* find(const GameRes::ElementPairs& index, int first, int second) {
    auto it = index.find(first);
    return it == index.end() ? nullptr : find(it->second, second);
}

// A document that is not well-formed, or is refused, counts as empty: a
// half-parsed tree would give a table with some of its records.
void parseDocument(TiXmlDocument& doc, const std::string& bytes, const char* name) {
    std::string error;
    // Empty bytes are not logged here, since loadFile has already reported a file that has no
    // copy.
    if (!engine::XmlText::parse(bytes, doc, error) && !bytes.empty())
        engine::log("GameRes: %s is not well-formed: %s", name, error.c_str());
}

void loadFile(const DataFile& file) {
    // Parsing replaces the document's elements, so the index lets go of its pointers to the old
    // ones first.
    file.reindex(nullptr);
    std::string path = GameRes::cachePath(file.name);
    std::string bytes;
    // The cached copy wins; the bundle is tried only when the cache file cannot be read.
    bool fromBundle = !files().getFileData(path, bytes);
    if (fromBundle) {
        std::string bundled = files().fullPathForFilename(std::string(file.folder) + file.name);
        if (!files().getFileData(bundled, bytes)) {
            engine::log("GameRes: no copy of %s", file.name);
            bytes.clear();
        }
    }
    parseDocument(*file.doc, bytes, file.name);
    file.reindex(file.doc->RootElement());
    if (fromBundle && !GameRes::writeDocument(*file.doc, path))
        engine::log("GameRes: cannot write %s", path.c_str());
    // The digest is taken after the write and from the cache file itself. The printed document can
    // differ in its bytes from the bundle text it was parsed from.
    GameRes::m_fieMd5Map[file.name] = GameRes::getMd5(path);
}
}  // namespace

// Generates one lookup per int-keyed table, each a search in the index of its own row.
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) \
    TiXmlElement* GameRes::lookup(int id) {                  \
        return find(index, id);                              \
    }
#define GAMERES_FILE(file, folder, doc, indexer)
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE

TiXmlElement* GameRes::resFindSkillLearn(int magic, int n) {
    auto it = s_skillLearns.find(magic);
    // The end test comes first, as the iterator may be dereferenced only after it. With three
    // records under a magic, n may be 0 to 2.
    if (it == s_skillLearns.end() || n < 0 || n >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[n];
}

std::string GameRes::resGetUIMessage(const std::string& key, bool fallbackToKey) {
    auto it = s_uimessages.find(key);
    if (it != s_uimessages.end()) return it->second;
    return fallbackToKey ? key : std::string();
}

// An unknown level gives -1, which tells it apart from a record without "exp", stored as 0.
int GameRes::resFindLevelUpExp(int lv) {
    auto it = s_levelUpExp.find(lv);
    return it == s_levelUpExp.end() ? -1 : it->second;
}

// An unknown level gives 0, the same as a record without "gold", so callers cannot tell the two
// apart.
int GameRes::resFindUpgradeCost(int lv) {
    auto it = s_equipmentUpgradeCost.find(lv);
    return it == s_equipmentUpgradeCost.end() ? 0 : it->second;
}

// Scans the whole quest index on each call and returns the matches in ascending key order, or an
// empty vector.
std::vector<TiXmlElement*> GameRes::resFindQuestByOpenLevel(int level) {
    std::vector<TiXmlElement*> quests;
    for (const auto& entry : s_questMap) {
        // Starts at 0 for each quest, so a quest without "openLevel" matches level 0 only.
        int openLevel = 0;
        xml::readInt(entry.second, "openLevel", openLevel);
        if (openLevel == level) quests.push_back(entry.second);
    }
    return quests;
}

TiXmlElement* GameRes::resFindTutorialData(int step, int page) {
    return find(s_tutorialRes, step, page);
}

TiXmlDocument& GameRes::getGloryDoc() {
    return doc_glory;
}

TiXmlElement* GameRes::resFindAwake(int creatureId, int awakeLv) {
    return find(s_awakeRes, creatureId, awakeLv);
}

TiXmlElement* GameRes::resFindShopItemChange(int id) {
    return find(s_shopItemChangeRes, id);
}

void GameRes::clearRes() {}

void GameRes::loadRes(bool force) {
    if (s_loaded && !force) return;
    // The folder has to exist before loadFile writes bundle copies into it.
    createDirectory(cacheFolder());
    // No row of kDataFiles empties this index, so it is cleared by hand.
    s_levelDataMap.clear();
    for (const DataFile& file : kDataFiles) loadFile(file);
    // Set before the hook runs, so a hook that calls loadRes(false) returns at once instead of
    // loading again.
    s_loaded = true;
    if (s_loadedHook) s_loadedHook();
}

// Replaces the earlier hook without calling the new one. If the tables are already loaded, it
// first runs at the next forced load.
void GameRes::setLoadedHook(std::function<void()> hook) {
    s_loadedHook = std::move(hook);
}

// The loaded hook and the cache files on disk are left as they are; only the state in memory is
// forgotten.
void GameRes::reset() {
    for (const DataFile& file : kDataFiles) {
        // The index goes before its document, so that no entry is left pointing at a deleted
        // element.
        file.reindex(nullptr);
        file.doc->Clear();
    }
    s_levelDataMap.clear();
    s_shopItemChangeRes.clear();
    doc_shopItemChange.Clear();
    m_fieMd5Map.clear();
    m_serverDataMd5.clear();
    m_fileCheckState.clear();
    s_DataCheckState = 0;
    // Lets the next loadRes(false) load the files again.
    s_loaded = false;
}
