#pragma once

#include <tinyxml.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The static resource tables of the 29 data files. Records are handed out as
// the XML elements themselves; a reload replaces the documents, so elements
// handed out before must not be kept across it.
//
// Every file is read from the writable cache ("dataTmp/" under the engine's
// writable folder) and, when the cache has no copy, from the bundle ("data/",
// or "langruage/" for the UI messages) through the search paths; a bundle copy
// is then written to the cache. The MD5 of each cached copy is compared with
// the list the game server publishes.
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

    // Tables (null when the key is not in the table).
    static TiXmlElement* resFindCreatureData(int id);
    static TiXmlElement* resFindRoleData(int id);
    static TiXmlElement* resFindSkillData(int id);
    static TiXmlElement* resFindEffectData(int id);
    static TiXmlElement* resFindSkillLearn(int magic, int n);
    static std::string resGetUIMessage(const std::string& key, bool fallbackToKey = true);
    static int resFindLevelUpExp(int lv);
    static int resFindUpgradeCost(int lv);
    static TiXmlElement* resFindQuest(int id);
    static std::vector<TiXmlElement*> resFindQuestByOpenLevel(int level);
    static TiXmlElement* resFindTutorialData(int step, int page);
    static TiXmlElement* resFindRandomCardData(int id);
    static TiXmlElement* resFindItemData(int id);
    static TiXmlElement* resFindLevelMinRankData(int id);
    static TiXmlElement* resFindEquipmentData(int id);
    static TiXmlElement* resFindDaylyData(int id);
    static TiXmlElement* resFindGemEffectData(int id);
    static TiXmlElement* resFindProductData(int id);
    static TiXmlDocument& getGloryDoc();
    static TiXmlElement* resFindLevelsData(int id);
    static TiXmlElement* resFindActivity(int id);
    static TiXmlElement* resFindLoadingTips(int id);
    static TiXmlElement* resFindEvolve(int id);
    static TiXmlElement* resFindVip(int id);
    static TiXmlElement* resFindAnimations(int id);
    static TiXmlElement* resFindFateEffect(int id);
    static TiXmlElement* resFindQuestScore(int id);
    static TiXmlElement* resFindAwake(int creatureId, int awakeLv);
    static TiXmlElement* resFindGBSceneData(int index);
    static TiXmlElement* resFindActivePage(int index);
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
    // The 29 bare file names in loading order.
    static std::vector<std::string> dataFileNames();

    // Tests: forget every table, digest and state.
    static void reset();

    // Documents; each index holds pointers into its document.
    static TiXmlDocument doc_creature, doc_role, doc_skill, doc_effect, doc_skillLearn, doc_uimessage,
        doc_levelUp, doc_weaponLevelUp, doc_quest, doc_tutorial, doc_randomCard, doc_item, doc_levelMinRank,
        doc_equipment, doc_dayly, doc_gemEffect, doc_product, doc_glory, doc_levels, doc_activity,
        doc_loadingTips, doc_evolve, doc_vip, doc_animations, doc_fateEffect, doc_questScore, doc_awake,
        doc_GBScene, doc_ActivePage, doc_shopItemChange;

    // Indexes. A record without its key attribute is indexed under the last
    // key read before it; a later record with an equal key replaces it.
    static ElementIndex s_creatureRes, s_roleRes, s_skillRes, s_effectRes, s_questMap, s_randomCardRes,
        s_itemRes, s_levelMinRankRes, s_equipmentRes, s_daylyRes, s_gemEffectRes, s_productRes, s_levelRes,
        s_activityRes, s_loadingTipsRes, s_evolveRes, s_vipRes, s_animationsRes, s_fateEffectRes,
        s_questScoreRes, s_GBSceneDataRes, s_ActivePageRes, s_shopItemChangeRes, s_levelDataMap;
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
