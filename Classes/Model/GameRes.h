#pragma once

#include <tinyxml.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The static resource tables of the 29 data files, each described once in
// GameResFiles.def. Records are handed out as the XML elements themselves; a
// reload replaces the documents, so elements handed out before must not be
// kept across it.
//
// Every file is read from the writable cache ("dataTmp/" under the engine's
// writable folder) and, when the cache has no copy, from the bundle ("data/",
// or "langruage/" for the UI messages) through the search paths; a bundle copy
// is then written to the cache. The MD5 of each cached copy is compared with
// the list the game server publishes. The tables and their loading are in
// GameRes.cpp, the cache and digests in GameResCache.cpp.
class GameRes {
public:
    GameRes() = delete;

    using ElementIndex = std::map<int, TiXmlElement*>;
    using ElementLists = std::map<int, std::vector<TiXmlElement*>>;
    using ElementPairs = std::map<int, ElementIndex>;

    // Per-file states of m_fileCheckState.
    enum FileState { kNeedDownload = 2, kDownloading = 3, kUpToDate = 4 };
    // Values of s_DataCheckState.
    enum CheckState { kCompared = 1, kAllUpToDate = 4 };

    // The tables of one int key (null when the key is not in the table).
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) static TiXmlElement* lookup(int id);
#define GAMERES_FILE(file, folder, doc, indexer)
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE
    // The other shapes.
    static TiXmlElement* resFindSkillLearn(int magic, int n);
    static std::string resGetUIMessage(const std::string& key, bool fallbackToKey = true);
    static int resFindLevelUpExp(int lv);
    static int resFindUpgradeCost(int lv);
    static std::vector<TiXmlElement*> resFindQuestByOpenLevel(int level);
    static TiXmlElement* resFindTutorialData(int step, int page);
    static TiXmlDocument& getGloryDoc();
    static TiXmlElement* resFindAwake(int creatureId, int awakeLv);
    // No data file fills this table.
    static TiXmlElement* resFindShopItemChange(int id);
    // The tables live until the process ends: nothing to do.
    static void clearRes();

    // Cache and digests. loadRes runs the loaded hook after the tables are
    // (re)loaded: the client core loads the animation table through it.
    static void loadRes(bool force);
    static void setLoadedHook(std::function<void()> hook);
    static std::string getMd5(const std::string& path);
    static void saveFile(TiXmlDocument& doc, const std::string& name);
    static bool getServerData(TiXmlElement* element);
    static bool createDirectory(const std::string& path);

    // Whether a name is one of the 29 bare data-file names. Names from the
    // server become cache paths, so nothing else is accepted.
    static bool isDataFileName(const std::string& name);
    // Writable folder + "dataTmp/" + name.
    static std::string cachePath(const std::string& name);
    // Writable folder + "dataTmp".
    static std::string cacheFolder();
    // Writes a document through a temporary file and a rename, so a crash
    // never leaves half a file where the next start would read it.
    static bool writeDocument(const TiXmlDocument& doc, const std::string& path);
    // The 29 bare file names in loading order.
    static std::vector<std::string> dataFileNames();

    // Tests: forget every table, digest and state.
    static void reset();

    // Documents; each index holds pointers into its document.
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) static TiXmlDocument doc;
#define GAMERES_FILE(file, folder, doc, indexer) static TiXmlDocument doc;
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE
    static TiXmlDocument doc_shopItemChange;

    // Indexes. A record without its key attribute is indexed under the last
    // key read before it; a later record with an equal key replaces it.
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) static ElementIndex index;
#define GAMERES_FILE(file, folder, doc, indexer)
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE
    static ElementIndex s_shopItemChangeRes, s_levelDataMap;
    static ElementLists s_skillLearns;
    static ElementPairs s_tutorialRes, s_awakeRes;
    static std::map<std::string, std::string> s_uimessages;
    static std::map<int, int> s_levelUpExp, s_equipmentUpgradeCost;

    // Digests and check states, by bare file name.
    static std::map<std::string, std::string> m_fieMd5Map;
    static std::map<std::string, std::string> m_serverDataMd5;
    static std::map<std::string, int> m_fileCheckState;
    static int s_DataCheckState;

private:
    static bool s_loaded;
    static std::function<void()> s_loadedHook;
};
