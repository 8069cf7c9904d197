#pragma once

#include <map>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

// The static resource tables of the 29 data files. Records are handed out as
// the XML elements themselves; a reload replaces the documents, so elements
// handed out before must not be kept across it.
class GameRes {
public:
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
    static void clearRes();

    // Cache and digests.
    static void loadRes(bool force);
    static std::string getMd5(const std::string& path);
    static void saveFile(TiXmlDocument& doc, const std::string& name);
    static bool getServerData(TiXmlElement* element);
    static bool createDirectory(const std::string& path);
};
