#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/textures/SpriteFrame.h"

class PvPScene;
class WebAnswer;
struct PvPItemData;

// One row of the PvP ranking lists, from the layout "PvPRankingItm": the
// listed player's rank, name, level and class picture, and the medal and
// grade of the PvP score. Rows of the ranking list (1) carry the offline
// challenge button: the game server answers a challenge with the opponent's
// stored team, which the row fights in-process (mode 2). Rows of the
// overall list (2) show the picture instead; the player's own row is
// highlighted and never challengeable.
class PvPRankingItem : public engine::Sprite,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kStoredTeamMode = 2;
    // The rank of the last badge.
    static constexpr int kBadgedRanks = 3;
    static constexpr int kChallengeAccepted = 1;
    static constexpr int kNoChallengeLeft = -2;
    static constexpr const char* kOwnRowPicture = "PK_paimingtiaoz.png";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    // The medal picture and grade numeral ("IV" to "I") of a PvP score.
    struct Medal {
        const char* picture;
        const char* grade;
    };
    static Medal medalOf(int score);
    // The class picture of a role class 1-5; null for any other.
    static const char* classPicture(int party);

    static PvPRankingItem* create();
    // Reads the layout "PvPRankingItm"; PvPScene::Load registers its loader.
    static PvPRankingItem* Load();

    void setPvPRankingItem(int list, const PvPItemData& entry);
    // A rank counted from 1.
    void SetRanking(int rank);
    void ResetType(int list);
    // The pictures filling changes back to those of the layout, so a row
    // can be filled again.
    void restoreLayout();

    const std::string& getUid() const { return m_uid; }
    engine::LabelBMFont* getRankLabel() const { return m_rankNum_LBBM.get(); }
    engine::LabelTTF* getNameLabel() const { return m_userName_LB.get(); }
    engine::Sprite* getMedal() const { return m_sprScoreMedal.get(); }
    engine::LabelBMFont* getGradeLabel() const { return m_labBMScoreName.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_userLv_LBBM.get(); }
    engine::ControlButton* getChallengeButton() const { return m_btnChallenge.get(); }
    engine::Sprite* getBack() const { return m_BackSpr.get(); }
    engine::Sprite* getBadge() const { return m_topSpr.get(); }
    engine::Sprite* getPictureBack() const { return m_sprPicBack.get(); }
    engine::Sprite* getPicture() const { return m_sprPic.get(); }
    engine::Sprite* getPictureFrame() const { return m_sprPicFrame.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onChallenge(engine::Ref* sender);
    void OffLinePvPResult(WebAnswer& answer);

protected:
    PvPRankingItem() = default;

private:
    // The screen is the row's third ancestor: row, list, scroll view.
    PvPScene* screen() const;
    void showPicture(bool visible);

    engine::RefPtr<engine::LabelBMFont> m_rankNum_LBBM;
    engine::RefPtr<engine::LabelTTF> m_userName_LB;
    engine::RefPtr<engine::Sprite> m_sprScoreMedal;
    engine::RefPtr<engine::LabelBMFont> m_labBMScoreName;
    engine::RefPtr<engine::LabelBMFont> m_userLv_LBBM;
    engine::RefPtr<engine::ControlButton> m_btnChallenge;
    engine::RefPtr<engine::Sprite> m_BackSpr;
    engine::RefPtr<engine::Sprite> m_topSpr;
    engine::RefPtr<engine::Sprite> m_sprPicBack;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprPicFrame;

    std::string m_uid;
    engine::RefPtr<engine::SpriteFrame> m_laidOutBack;
    engine::RefPtr<engine::SpriteFrame> m_laidOutPicture;
};

class PvPRankingItemLoader : public engine::NodeLoaderFor<PvPRankingItem, engine::SpriteLoader> {
public:
    static PvPRankingItemLoader* loader() { return engine::create<PvPRankingItemLoader>(); }
};
