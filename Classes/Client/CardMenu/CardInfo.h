#pragma once

#include <memory>
#include <string>

#include "Client/BattleScene/BuffView.h"
#include "Client/CommonUI/StrokeLabel.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "platform/actions/CallFunc.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CreatureCard;
class Role;
class SkillEffect;

// The detail popup of one card widget: a creature of the collection, a
// reward, an enemy or a hero. Each host screen builds one, keeps it hidden
// in its tree and opens it for every tapped card; closing only hides it.
// A creature shows its picture, name, numbers, rarity, stars, leadership
// cost and experience; a hero its name, three equipment pieces and class
// skill, with a button to its gem-set effects. Below, up to three gift
// lines and four effect icons. An optional OK button runs the host's
// action. While shown it swallows every touch that begins.
class CardInfo : public engine::Layer,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kGiftLines = 3;
    static constexpr int kEffects = 4;
    static constexpr int kStars = 5;
    static constexpr int kEquipmentParts = 3;
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;
    // How far the gift lines move down while a hero is shown.
    static constexpr float kHeroGiftShift = 50;
    static constexpr float kGiftLineWidth = 316;
    static constexpr float kGiftLineHeight = 50;
    static constexpr float kPictureScale = 0.8f;
    // Above this content rating the big picture stays hidden.
    static constexpr int kHiddenPictureRating = 2;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kNumberFont = "font/number.png";
    static constexpr const char* kRaceBack = "ui/cardbj/n_guangmingshengwu_di.jpg";
    static constexpr const char* kFullStar = "qt_pinzhixing.png";
    static constexpr const char* kHalfStar = "qt_pinzhixingban.png";

    static CardInfo* create();
    // Registers its own loader and the gem-set effect popup's list loaders
    // and reads the layout "CardInfo".
    static CardInfo* Load();

    // 1: the effects the creature's abilities add; 2: the effects it holds.
    void SetShowType(int type);
    int getShowType() const { return m_showType; }
    // Opens the popup for a card (nothing for none). The OK button shows
    // the message of the key and runs the call-back on the popup's parent;
    // without either there is none. The host node is not used.
    static void _onShow(engine::Node* host, CardInfo* popup, CreatureCard* card,
                        const engine::Selector<>& onOk, const std::string& okKey);
    void _onHide();
    void setOKAction(engine::CallFunc* action);
    // An effect icon's description: shown when hidden, hidden when shown.
    void setEffDesc(const std::string& text);

    CreatureCard* getCard() const { return m_card.get(); }
    engine::CallFunc* getOKAction() const { return m_okAction.get(); }
    EquipmentGemEffect* getGemEffect() const { return m_gemEffect.get(); }
    float getGiftShift() const { return m_giftShift; }
    // The layout's nodes a host or a test looks at.
    engine::ControlButton* getBtnOk() const { return m_btnOk.get(); }
    engine::LabelBMFont* getOkLabel() const { return m_labBMBtnOk.get(); }
    engine::ControlButton* getBtnEffect() const { return m_btnEffect.get(); }
    engine::ControlButton* getBtnClose() const { return m_btnOnClose.get(); }
    engine::Sprite* getPicture() const { return m_creRoleSpr.get(); }
    engine::LabelTTF* getGiftLine(int i) const { return m_giftLB[i].get(); }
    engine::LabelBMFont* getEffectName(int i) const { return m_buffLBBM[i].get(); }
    BuffView* getEffectIcon(int i) const { return m_eff[i].get(); }
    engine::LabelBMFont* getEffectsCaption() const { return m_buffsLBBM.get(); }
    engine::Sprite* getStar(int i) const { return m_starSpr[i].get(); }
    engine::Sprite* getStarBack(int i) const { return m_starBack[i].get(); }
    engine::LabelBMFont* getNameLabel() const { return m_topNameLBBM.get(); }
    StrokeLabel* getHeroName() const { return m_heroName.get(); }
    engine::LabelBMFont* getRareLabel() const { return m_rareLBBM.get(); }
    engine::LabelBMFont* getLeaderLabel() const { return m_leaderLBBM.get(); }
    engine::LabelBMFont* getExpLabel() const { return m_expLBBM.get(); }
    engine::LabelAtlas* getLevelNumber() const { return m_levelNumber.get(); }
    engine::LabelAtlas* getAttackNumber() const { return m_attackNumber.get(); }
    engine::LabelAtlas* getHpNumber() const { return m_hpNumber.get(); }
    engine::Sprite* getQualityFrame() const { return m_lvBar.get(); }
    engine::Sprite* getRaceBack() const { return m_raceBgSpr.get(); }
    engine::LabelBMFont* getCaption(int n) const;
    engine::LabelTTF* getRoleInfo() const { return m_labRoleInfo.get(); }
    engine::Sprite* getEquipBack(int part) const { return m_sprBack[part].get(); }
    engine::Sprite* getEquipIcon(int part) const { return m_sprIcon[part].get(); }
    engine::Sprite* getEquipGlow(int part) const { return m_sprColor[part].get(); }
    engine::LabelBMFont* getEquipLevel(int part) const { return m_equipLevel[part].get(); }
    engine::Sprite* getEffDescBack() const { return m_sprEffDescBack.get(); }
    engine::LabelTTF* getEffDesc() const { return m_labEffDesc.get(); }

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onOk(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onShowEffect(engine::Ref* sender);

protected:
    CardInfo() = default;

private:
    void switchRoleOrMonster(bool isHero);
    void showForLevelBoss();
    void setRoleInfo(const std::shared_ptr<Role>& hero);
    void SetCardInfos();
    void InitEffects();
    void GetEffects();
    void SetEffectTTF(const std::shared_ptr<SkillEffect>& effect, int& giftCount, int& buffCount);
    void InitInfos();
    void GetInfos();
    void RestTTFSize(engine::LabelTTF* label);
    void moveGiftLines(float dy);
    void showOkButton(bool on);
    void showEffectButton(bool on);
    void showEquipment(bool on);
    void showCreatureParts(bool on);
    // A number label over a placeholder, which it hides.
    engine::LabelAtlas* numberOver(engine::Node* placeholder);

    engine::RefPtr<engine::Sprite> m_creRoleSpr;
    engine::RefPtr<engine::ControlButton> m_btnOk;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnOk;
    engine::RefPtr<engine::ControlButton> m_btnEffect;
    engine::RefPtr<engine::LabelBMFont> m_lbbmEffect;
    engine::RefPtr<engine::ControlButton> m_btnOnClose;
    engine::RefPtr<engine::LabelTTF> m_giftLB[kGiftLines];
    engine::RefPtr<engine::LabelBMFont> m_buffLBBM[kEffects];
    engine::RefPtr<BuffView> m_eff[kEffects];
    engine::RefPtr<engine::LabelBMFont> m_topNameLBBM;
    engine::RefPtr<engine::LabelBMFont> m_rareLBBM;
    engine::RefPtr<engine::Sprite> m_starBack[kStars];
    engine::RefPtr<engine::Sprite> m_starSpr[kStars];
    engine::RefPtr<engine::LabelBMFont> m_leaderLBBM;
    engine::RefPtr<engine::LabelBMFont> m_expLBBM;
    engine::RefPtr<engine::LabelTTF> m_labLv;
    engine::RefPtr<engine::LabelTTF> m_labAttack;
    engine::RefPtr<engine::LabelTTF> m_labHp;
    engine::RefPtr<engine::Sprite> m_lvBar;
    engine::RefPtr<engine::Sprite> m_raceBgSpr;
    // labBMCardInfo1-4 and labBMCardInfo8.
    engine::RefPtr<engine::LabelBMFont> m_captions[5];
    engine::RefPtr<engine::LabelTTF> m_labRoleInfo;
    engine::RefPtr<engine::LabelBMFont> m_buffsLBBM;
    engine::RefPtr<engine::Sprite> m_sprBack[kEquipmentParts];
    engine::RefPtr<engine::Sprite> m_sprIcon[kEquipmentParts];
    engine::RefPtr<engine::Sprite> m_sprColor[kEquipmentParts];
    engine::RefPtr<engine::LabelBMFont> m_equipLevel[kEquipmentParts];
    engine::RefPtr<engine::Sprite> m_sprEffDescBack;
    engine::RefPtr<engine::LabelTTF> m_labEffDesc;

    engine::RefPtr<engine::LabelAtlas> m_levelNumber;
    engine::RefPtr<engine::LabelAtlas> m_attackNumber;
    engine::RefPtr<engine::LabelAtlas> m_hpNumber;
    engine::RefPtr<StrokeLabel> m_heroName;

    engine::WeakRef<CreatureCard> m_card;
    engine::RefPtr<engine::CallFunc> m_okAction;
    int m_showType = 1;
    engine::RefPtr<EquipmentGemEffect> m_gemEffect;
    float m_giftShift = 0;
};

class CardInfoLoader : public engine::NodeLoaderFor<CardInfo, engine::LayerLoader> {
public:
    static CardInfoLoader* loader() { return engine::create<CardInfoLoader>(); }
};
