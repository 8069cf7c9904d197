#pragma once

#include <list>
#include <memory>
#include <vector>

#include "Client/Dayly/DaylyData.h"

class Reward;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Node;
}

// The player's daily entries as the last daily answer gave them, with the
// player's VIP level, and what a tap on a hub icon does: the sign-in page,
// or a confirmation with the price of the next use; the use posted after
// the sign-in reward's fit check, and its answer applied.
class DaylyManager {
public:
    static constexpr int kSignId = 1;
    static constexpr int kDigId = 2;
    static constexpr int kEnegyId = 3;
    static constexpr int kNoSelection = -1;
    static constexpr int kEnegyGain = 120;
    static constexpr int kBaseCardSlots = 50;
    static constexpr int kGainTextZ = 3;
    static constexpr float kGainTextScale = 1.5f;
    static constexpr float kGainRiseSeconds = 0.5f;
    static constexpr float kGainRise = 50;
    static constexpr float kGainFadeSeconds = 0.3f;
    static constexpr float kGainFadeRise = 30;
    static constexpr const char* kService = "DaylyTaskService.asmx";
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kGainSound = "soundeff/soundeff_0017.mp3";
    static constexpr const char* kEnegySound = "soundeff/soundeff_0010.mp3";
    // Answer results.
    static constexpr int kDone = 1;
    static constexpr int kServerError = -1;
    static constexpr int kNotDone = -2;
    static constexpr int kNoUsesLeft = -3;
    static constexpr int kDiamondsShort = -4;
    static constexpr int kEnegyFull = -5;

    // The sign-in entry for id 1, its rewards from the table row's rules
    // and its sign day from the user's rules (when given); null for any
    // other id.
    static std::shared_ptr<DaylyData> CreateDaylyDataByRule(int id, const TiXmlElement* templateRules,
                                                            const TiXmlElement* userRules);
    // The first entry of that id, or null.
    std::shared_ptr<DaylyData> GetLocalDaylyData(int id) const;
    // Base uses plus the extra uses of the manager's VIP level; a level
    // above 5 takes level 5's.
    int getAllowedTimes(const DaylyData& entry) const;

    // Diamonds of the next dig after n uses, and the gold it brings.
    static int getDigPrice(int uses);
    static int getDigGold(int roleLevel);
    // Diamonds of the next energy purchase after n uses.
    static int getEnegyPrice(int uses);

    // A tapped hub icon; the layer is the hub.
    void ShowDayly(const std::shared_ptr<DaylyData>& entry, engine::Node* layer);
    // Posts the selected entry's use once its reward fits; the answer goes
    // to the hub's handler.
    void onDaylyPost(engine::Node* layer);
    void onDaylyPostRequest(WebAnswer& answer, engine::Node* layer);
    void PostFinish(engine::Node* layer);
    // Applies and presents the rewards meant for the player's class.
    void ShowReward(engine::Node* layer, const std::vector<std::shared_ptr<Reward>>& rewards);
    // Pushes the shop.
    void onMessageOk2();

    int getSelectedId() const { return m_selectedId; }

    std::list<std::shared_ptr<DaylyData>> m_daylys;
    int m_vip = 0;

private:
    // The free bag and card places the reward of the day to be signed needs.
    void neededSlots(int& bagSlots, int& cardSlots) const;
    void applyUse(TiXmlElement* root, engine::Node* layer);
    void showGainText(engine::Node* layer, const std::string& text);

    int m_selectedId = kNoSelection;
};
