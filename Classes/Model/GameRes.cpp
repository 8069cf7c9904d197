#include "Model/GameRes.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/md5.h>

#include <algorithm>
#include <utility>

#include "Model/XmlRead.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/files/XmlText.h"

TiXmlDocument GameRes::doc_creature, GameRes::doc_role, GameRes::doc_skill, GameRes::doc_effect,
    GameRes::doc_skillLearn, GameRes::doc_uimessage, GameRes::doc_levelUp, GameRes::doc_weaponLevelUp,
    GameRes::doc_quest, GameRes::doc_tutorial, GameRes::doc_randomCard, GameRes::doc_item,
    GameRes::doc_levelMinRank, GameRes::doc_equipment, GameRes::doc_dayly, GameRes::doc_gemEffect,
    GameRes::doc_product, GameRes::doc_glory, GameRes::doc_levels, GameRes::doc_activity,
    GameRes::doc_loadingTips, GameRes::doc_evolve, GameRes::doc_vip, GameRes::doc_animations,
    GameRes::doc_fateEffect, GameRes::doc_questScore, GameRes::doc_awake, GameRes::doc_GBScene,
    GameRes::doc_ActivePage, GameRes::doc_shopItemChange;

GameRes::ElementIndex GameRes::s_creatureRes, GameRes::s_roleRes, GameRes::s_skillRes, GameRes::s_effectRes,
    GameRes::s_questMap, GameRes::s_randomCardRes, GameRes::s_itemRes, GameRes::s_levelMinRankRes,
    GameRes::s_equipmentRes, GameRes::s_daylyRes, GameRes::s_gemEffectRes, GameRes::s_productRes,
    GameRes::s_levelRes, GameRes::s_activityRes, GameRes::s_loadingTipsRes, GameRes::s_evolveRes,
    GameRes::s_vipRes, GameRes::s_animationsRes, GameRes::s_fateEffectRes, GameRes::s_questScoreRes,
    GameRes::s_GBSceneDataRes, GameRes::s_ActivePageRes, GameRes::s_shopItemChangeRes,
    GameRes::s_levelDataMap;
GameRes::ElementLists GameRes::s_skillLearns;
GameRes::ElementPairs GameRes::s_tutorialRes, GameRes::s_awakeRes;
std::map<std::string, std::string> GameRes::s_uimessages;
std::map<int, int> GameRes::s_levelUpExp, GameRes::s_equipmentUpgradeCost;

std::map<std::string, std::string> GameRes::m_fieMd5Map;
std::map<std::string, std::string> GameRes::m_serverDataMd5;
std::map<std::string, int> GameRes::m_fileCheckState;
int GameRes::s_DataCheckState = 0;
bool GameRes::s_loaded = false;
std::function<void()> GameRes::s_loadedHook;

namespace {
const char* const kCacheFolder = "dataTmp";

// Each indexer empties its index and, given a root, fills it from the root's
// child elements.
using Indexer = void (*)(TiXmlElement* root);

struct DataFile {
    const char* name;    // bare name, the key of the digest and state maps
    const char* folder;  // bundle folder of the read-only copy
    TiXmlDocument* doc;
    GameRes::ElementIndex* index;  // for the tables keyed by one int attribute
    const char* key;
    Indexer other;  // for the other shapes; none for glory, which is walked as a document

    void reindex(TiXmlElement* root) const;
};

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
        index[id] = e;
    });
}

void indexLists(GameRes::ElementLists& index, const char* key, TiXmlElement* root) {
    index.clear();
    int id = 0;
    forEachRecord(root, [&](TiXmlElement* e) {
        xml::readInt(e, key, id);
        index[id].push_back(e);
    });
}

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
        GameRes::s_uimessages[key] = text ? text->ValueStr() : std::string();
    });
}

void DataFile::reindex(TiXmlElement* root) const {
    if (index) indexById(*index, key, root);
    if (other) other(root);
}

// The order of loading.
const DataFile kDataFiles[] = {
    {"creature.xml", "data/", &GameRes::doc_creature, &GameRes::s_creatureRes, "id", nullptr},
    {"role.xml", "data/", &GameRes::doc_role, &GameRes::s_roleRes, "id", nullptr},
    {"skill.xml", "data/", &GameRes::doc_skill, &GameRes::s_skillRes, "id", nullptr},
    {"effect.xml", "data/", &GameRes::doc_effect, &GameRes::s_effectRes, "id", nullptr},
    {"skillLearn.xml", "data/", &GameRes::doc_skillLearn, nullptr, nullptr,
     [](TiXmlElement* r) { indexLists(GameRes::s_skillLearns, "magic", r); }},
    {"uimessage.xml", "langruage/", &GameRes::doc_uimessage, nullptr, nullptr, indexMessages},
    {"levelUp.xml", "data/", &GameRes::doc_levelUp, nullptr, nullptr,
     [](TiXmlElement* r) { indexValues(GameRes::s_levelUpExp, "lv", "exp", r); }},
    {"WeaponLevelUp.xml", "data/", &GameRes::doc_weaponLevelUp, nullptr, nullptr,
     [](TiXmlElement* r) { indexValues(GameRes::s_equipmentUpgradeCost, "lv", "gold", r); }},
    {"quest.xml", "data/", &GameRes::doc_quest, &GameRes::s_questMap, "id", nullptr},
    {"tutorial.xml", "data/", &GameRes::doc_tutorial, nullptr, nullptr,
     [](TiXmlElement* r) { indexPairs(GameRes::s_tutorialRes, "step", "page", r); }},
    {"randomCard.xml", "data/", &GameRes::doc_randomCard, &GameRes::s_randomCardRes, "id", nullptr},
    {"item.xml", "data/", &GameRes::doc_item, &GameRes::s_itemRes, "id", nullptr},
    {"levelMinRank.xml", "data/", &GameRes::doc_levelMinRank, &GameRes::s_levelMinRankRes, "id", nullptr},
    {"equipment.xml", "data/", &GameRes::doc_equipment, &GameRes::s_equipmentRes, "id", nullptr},
    {"dayly.xml", "data/", &GameRes::doc_dayly, &GameRes::s_daylyRes, "id", nullptr},
    {"gemEffect.xml", "data/", &GameRes::doc_gemEffect, &GameRes::s_gemEffectRes, "id", nullptr},
    {"product.xml", "data/", &GameRes::doc_product, &GameRes::s_productRes, "id", nullptr},
    {"glory.xml", "data/", &GameRes::doc_glory, nullptr, nullptr, nullptr},
    {"levels.xml", "data/", &GameRes::doc_levels, &GameRes::s_levelRes, "id", nullptr},
    {"activity.xml", "data/", &GameRes::doc_activity, &GameRes::s_activityRes, "id", nullptr},
    {"loadingTips.xml", "data/", &GameRes::doc_loadingTips, &GameRes::s_loadingTipsRes, "id", nullptr},
    {"evolve.xml", "data/", &GameRes::doc_evolve, &GameRes::s_evolveRes, "id", nullptr},
    {"vip.xml", "data/", &GameRes::doc_vip, &GameRes::s_vipRes, "id", nullptr},
    {"animations.xml", "data/", &GameRes::doc_animations, &GameRes::s_animationsRes, "id", nullptr},
    {"fateEffect.xml", "data/", &GameRes::doc_fateEffect, &GameRes::s_fateEffectRes, "id", nullptr},
    {"questScore.xml", "data/", &GameRes::doc_questScore, &GameRes::s_questScoreRes, "id", nullptr},
    {"awake.xml", "data/", &GameRes::doc_awake, nullptr, nullptr,
     [](TiXmlElement* r) { indexPairs(GameRes::s_awakeRes, "creatureId", "awakeLv", r); }},
    {"GuildBattleScene.xml", "data/", &GameRes::doc_GBScene, &GameRes::s_GBSceneDataRes, "index", nullptr},
    {"activityPage.xml", "data/", &GameRes::doc_ActivePage, &GameRes::s_ActivePageRes, "index", nullptr},
};

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

TiXmlElement* find(const GameRes::ElementIndex& index, int id) {
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

TiXmlElement* find(const GameRes::ElementPairs& index, int first, int second) {
    auto it = index.find(first);
    return it == index.end() ? nullptr : find(it->second, second);
}

// Through a temporary file and a rename, so a crash never leaves half a file
// where the next start would read it.
bool writeDocument(const TiXmlDocument& doc, const std::string& path) {
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return files().writeFileAtomically(path, printer.Str());
}

// A document that is not well-formed, or is refused, counts as empty: a
// half-parsed tree would give a table with some of its records.
void parseDocument(TiXmlDocument& doc, const std::string& bytes, const char* name) {
    std::string error;
    if (!engine::XmlText::parse(bytes, doc, error) && !bytes.empty())
        engine::log("GameRes: %s is not well-formed: %s", name, error.c_str());
}

void loadFile(const DataFile& file) {
    file.reindex(nullptr);
    std::string path = GameRes::cachePath(file.name);
    std::string bytes;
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
    if (fromBundle && !writeDocument(*file.doc, path)) engine::log("GameRes: cannot write %s", path.c_str());
    GameRes::m_fieMd5Map[file.name] = GameRes::getMd5(path);
}
}  // namespace

TiXmlElement* GameRes::resFindCreatureData(int id) {
    return find(s_creatureRes, id);
}

TiXmlElement* GameRes::resFindRoleData(int id) {
    return find(s_roleRes, id);
}

TiXmlElement* GameRes::resFindSkillData(int id) {
    return find(s_skillRes, id);
}

TiXmlElement* GameRes::resFindEffectData(int id) {
    return find(s_effectRes, id);
}

TiXmlElement* GameRes::resFindSkillLearn(int magic, int n) {
    auto it = s_skillLearns.find(magic);
    if (it == s_skillLearns.end() || n < 0 || n >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[n];
}

std::string GameRes::resGetUIMessage(const std::string& key, bool fallbackToKey) {
    auto it = s_uimessages.find(key);
    if (it != s_uimessages.end()) return it->second;
    return fallbackToKey ? key : std::string();
}

int GameRes::resFindLevelUpExp(int lv) {
    auto it = s_levelUpExp.find(lv);
    return it == s_levelUpExp.end() ? -1 : it->second;
}

int GameRes::resFindUpgradeCost(int lv) {
    auto it = s_equipmentUpgradeCost.find(lv);
    return it == s_equipmentUpgradeCost.end() ? 0 : it->second;
}

TiXmlElement* GameRes::resFindQuest(int id) {
    return find(s_questMap, id);
}

std::vector<TiXmlElement*> GameRes::resFindQuestByOpenLevel(int level) {
    std::vector<TiXmlElement*> quests;
    for (const auto& entry : s_questMap) {
        int openLevel = 0;
        xml::readInt(entry.second, "openLevel", openLevel);
        if (openLevel == level) quests.push_back(entry.second);
    }
    return quests;
}

TiXmlElement* GameRes::resFindTutorialData(int step, int page) {
    return find(s_tutorialRes, step, page);
}

TiXmlElement* GameRes::resFindRandomCardData(int id) {
    return find(s_randomCardRes, id);
}

TiXmlElement* GameRes::resFindItemData(int id) {
    return find(s_itemRes, id);
}

TiXmlElement* GameRes::resFindLevelMinRankData(int id) {
    return find(s_levelMinRankRes, id);
}

TiXmlElement* GameRes::resFindEquipmentData(int id) {
    return find(s_equipmentRes, id);
}

TiXmlElement* GameRes::resFindDaylyData(int id) {
    return find(s_daylyRes, id);
}

TiXmlElement* GameRes::resFindGemEffectData(int id) {
    return find(s_gemEffectRes, id);
}

TiXmlElement* GameRes::resFindProductData(int id) {
    return find(s_productRes, id);
}

TiXmlDocument& GameRes::getGloryDoc() {
    return doc_glory;
}

TiXmlElement* GameRes::resFindLevelsData(int id) {
    return find(s_levelRes, id);
}

TiXmlElement* GameRes::resFindActivity(int id) {
    return find(s_activityRes, id);
}

TiXmlElement* GameRes::resFindLoadingTips(int id) {
    return find(s_loadingTipsRes, id);
}

TiXmlElement* GameRes::resFindEvolve(int id) {
    return find(s_evolveRes, id);
}

TiXmlElement* GameRes::resFindVip(int id) {
    return find(s_vipRes, id);
}

TiXmlElement* GameRes::resFindAnimations(int id) {
    return find(s_animationsRes, id);
}

TiXmlElement* GameRes::resFindFateEffect(int id) {
    return find(s_fateEffectRes, id);
}

TiXmlElement* GameRes::resFindQuestScore(int id) {
    return find(s_questScoreRes, id);
}

TiXmlElement* GameRes::resFindAwake(int creatureId, int awakeLv) {
    return find(s_awakeRes, creatureId, awakeLv);
}

TiXmlElement* GameRes::resFindGBSceneData(int index) {
    return find(s_GBSceneDataRes, index);
}

TiXmlElement* GameRes::resFindActivePage(int index) {
    return find(s_ActivePageRes, index);
}

// No data file fills this table.
TiXmlElement* GameRes::resFindShopItemChange(int id) {
    return find(s_shopItemChangeRes, id);
}

void GameRes::clearRes() {}

void GameRes::loadRes(bool force) {
    if (s_loaded && !force) return;
    createDirectory(files().getWritablePath() + kCacheFolder);
    s_levelDataMap.clear();
    for (const DataFile& file : kDataFiles) loadFile(file);
    s_loaded = true;
    if (s_loadedHook) s_loadedHook();
}

void GameRes::setLoadedHook(std::function<void()> hook) {
    s_loadedHook = std::move(hook);
}

std::string GameRes::getMd5(const std::string& path) {
    std::string bytes;
    if (!files().getFileData(path, bytes)) return std::string();
    CryptoPP::Weak::MD5 md5;
    std::string digest;
    CryptoPP::StringSource source(
        bytes, true,
        new CryptoPP::HashFilter(md5, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest))));
    return digest;
}

void GameRes::saveFile(TiXmlDocument& doc, const std::string& name) {
    if (!isDataFileName(name)) {
        engine::log("GameRes: refusing to save unknown data file \"%s\"", name.c_str());
        return;
    }
    std::string path = cachePath(name);
    bool written = writeDocument(doc, path);
    if (!written) engine::log("GameRes: cannot write %s", path.c_str());
    // A copy that did not reach the cache still differs from the server's.
    m_fileCheckState[name] = written ? kUpToDate : kNeedDownload;
    m_fieMd5Map[name] = getMd5(path);
}

bool GameRes::getServerData(TiXmlElement* element) {
    if (!element) return false;
    m_serverDataMd5.clear();
    for (TiXmlElement* e = element->FirstChildElement("dataCheck"); e;
         e = e->NextSiblingElement("dataCheck")) {
        const char* fileName = e->Attribute("fileName");
        const char* value = e->Attribute("value");
        std::string name = fileName ? fileName : "";
        if (!isDataFileName(name)) {
            engine::log("GameRes: ignoring unknown data file \"%s\" in the server's list", name.c_str());
            continue;
        }
        m_serverDataMd5[name] = value ? value : "";
        auto cached = m_fieMd5Map.find(name);
        bool same = cached != m_fieMd5Map.end() && cached->second == m_serverDataMd5[name];
        m_fileCheckState[name] = same ? kUpToDate : kNeedDownload;
    }
    s_DataCheckState = kCompared;
    return true;
}

bool GameRes::createDirectory(const std::string& path) {
    return files().createDirectory(path, 0777);
}

bool GameRes::isDataFileName(const std::string& name) {
    return std::any_of(std::begin(kDataFiles), std::end(kDataFiles),
                       [&](const DataFile& file) { return name == file.name; });
}

std::string GameRes::cachePath(const std::string& name) {
    return files().getWritablePath() + kCacheFolder + "/" + name;
}

std::vector<std::string> GameRes::dataFileNames() {
    std::vector<std::string> names;
    for (const DataFile& file : kDataFiles) names.emplace_back(file.name);
    return names;
}

void GameRes::reset() {
    for (const DataFile& file : kDataFiles) {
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
    s_loaded = false;
}
