#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class CardInfo;
class Chat;
class CreatureCard;
class DiffcultyChose;
class OperationNotice;
class Present;
class Role;
class RoleInfoView;
class WebAnswer;

namespace engine {
class Scene;
}

// The hub, built from the layout "main": the world map of the current
// difficulty with its eight scenes, the player's bar, the stretch menu of
// feature buttons around its compass, the quick-enter tile, the fixed
// buttons (event map, spire, difficulty, notice, chat, settings, gift code,
// first purchase) and the row of daily icons.
//
// Feature screens are pushed over the hub and popped back to the same hub;
// every time the hub is shown (onEnter) it redraws the map, asks the game
// server its five questions and marks what needs the player with red dots.
// Each feature button does nothing while its screen's open flag is set.
// Popups the hub opens, and the screens it pushes, close the notice first.
class MainScene : public engine::Layer,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTag = 1001;
    static constexpr int kTouchPriority = 10;
    static constexpr int kScenes = 8;
    static constexpr int kPopupZOrder = 1;
    static constexpr float kCloud1Seconds = 40;
    static constexpr float kCloud2Seconds = 120;
    static constexpr float kStretchSeconds = 0.2f;
    static constexpr float kChatSlideSeconds = 0.2f;
    static constexpr float kLevelFadeSeconds = 1.0f;
    // Daily icons: the first at (850, 600), each next 70 to the left.
    static constexpr float kDaylyIconX = 850;
    static constexpr float kDaylyIconStep = 70;
    static constexpr float kDaylyIconY = 600;
    static constexpr float kDaylyCountFontSize = 22;
    // The tutorial steps the on-show moves restore once after a login.
    static constexpr int kRestoredSteps[] = {41, 43, 45, 48, 66};
    static const engine::Point kCloudStart;
    static const engine::Point kCloudEnd;
    static const engine::Point kChatOpenPosition;
    static constexpr const char* kMapSheet = "map/map.plist";
    static constexpr const char* kMusic = "normal";
    static constexpr const char* kDotPicture = "Icon/n_hongdian.png";
    static constexpr const char* kGameService = "velmora.asmx";

    // Red dots: what each id marks, and how a dot sits in its node.
    enum Dot {
        kSkillDot = 3,
        kActivityDot = 4,
        kTaskDot = 5,
        kChatDot = 6,
        kCultivateDot = 7,
        kAvengeDot = 8,
        kInvitationDot = 9
    };
    enum DotStyle { kButtonStyle = 1, kDaylyStyle = 2, kChatStyle = 3 };

    static MainScene* create();
    // Registers the classes the layout and the hub's popups embed, reads
    // the layout "main" and tags the hub 1001.
    static MainScene* Load();
    // A new scene holding Load()'s hub; callers replace the running scene
    // with it.
    static engine::Scene* scene();

    // The scene map and the quick-enter tile for the current difficulty,
    // then the tutorial gates and the tutorial's map moves.
    void updateSceneInfo();
    // Removes the gift-code popup and forgets it; nothing when none is open.
    void ReleasePresentPage();
    // Removes the difficulty chooser and forgets it; nothing when none is
    // open. The chooser calls it after a choice or its close button.
    void ReleaseDiffcultyChose();
    // An end-of-action call-back: removes the node passed as data.
    void removeChildCallBack(engine::Node* node, void* child);
    void keyBackClicked() override;
    // Fetches the operation notice; its answer fills and shows sprNotice.
    void GetOperationNotice();

    // Red dots.
    void createAttention(engine::Node* node, int id, int style);
    void clearAttention(int id);
    // Shows the feature buttons the tutorial has released, hides the rest.
    void checkTutorialFunc();
    // Rebuilds the daily icons from the daily manager's entries.
    void GetDaylyData();
    // A daily page put on the hub by the daily manager; nothing for none.
    void ShowDaylyPage(engine::Node* page);
    void ReleaseDaylyPage();
    // The confirm action of the daily manager's box.
    void onDaylyPost();
    // The answer of the daily manager's post.
    void onDaylyPostRequest(WebAnswer& answer);

    // The polls of each show.
    void getLastChatChannel2Time();
    void getLastChatChannel2TimeResult(WebAnswer& answer);
    void updateQuestData();
    void updateQuestDataResult(WebAnswer& answer);
    void updateCultivateData();
    void updateCultivateDataResult(WebAnswer& answer);
    void updateInformData();
    void updateInformDataResult(WebAnswer& answer);
    void updateFriendInvitationData();
    void updateFriendInvitationDataResult(WebAnswer& answer);

    // The stretch menu: folds (false) or unfolds (true) its members, and
    // its compass picture.
    void onStretchFunc(bool open);
    void setStrechState(bool open);

    // The quick-enter target for the current difficulty (a difficulty above
    // 3 is set back to 1); 0 outside difficulties 1-3.
    int quickEnterTarget() const;
    // The scenes fully cleared at the current difficulty.
    int clearedScenes() const;

    // Layout members and state.
    engine::ControlButton* getButton(const std::string& name);
    engine::ControlButton* getSceneButton(int scene) const { return m_scene[scene - 1].get(); }
    engine::Sprite* getPath(int scene) const { return m_lujing[scene - 1].get(); }
    engine::Sprite* getSceneMarker(int scene) const { return m_sprScene[scene - 1].get(); }
    engine::Sprite* getSceneCaption(int scene) const { return m_sprSceneName[scene - 1].get(); }
    engine::Sprite* getSprSpire() const { return m_sprSpire.get(); }
    engine::Sprite* getSprSpireName() const { return m_sprSpireName.get(); }
    engine::Sprite* getSprActScene() const { return m_sprActScene.get(); }
    engine::Sprite* getSprActSceneName() const { return m_sprActSceneName.get(); }
    engine::Sprite* getCloud(int index) const { return index == 1 ? m_sprCloud1.get() : m_sprCloud2.get(); }
    engine::Sprite* getSprLevelPic() const { return m_sprLevelPic.get(); }
    engine::LabelBMFont* getLevelName() const { return m_labBMLevelName.get(); }
    engine::Sprite* getSprQuickEnter() const { return m_sprQuickEnter.get(); }
    RoleInfoView* getHead() const { return m_head.get(); }
    Chat* getChat() const { return m_chat.get(); }
    OperationNotice* getNotice() const { return m_sprNotice.get(); }
    DiffcultyChose* getDiffcultyChose() const { return m_diffcultyChose.get(); }
    Present* getPresent() const { return m_present.get(); }
    CardInfo* getCardInfo() const { return m_cardInfo.get(); }
    CreatureCard* getRoleCard() const { return m_roleCard.get(); }
    engine::Node* getDaylyPage() const { return m_daylyPage.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& getDaylyIcons() const { return m_daylyIcons; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getDots() const { return m_dots; }
    int getQuickEnterMapId() const { return m_quickEnterMapId; }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Button handlers.
    void onEnterScene(engine::Ref* sender);
    void onStretch(engine::Ref* sender);
    void onQuickEnter(engine::Ref* sender);
    void onSkillView(engine::Ref* sender);
    void onItemView(engine::Ref* sender);
    void onTaskView(engine::Ref* sender);
    void onEquipmentView(engine::Ref* sender);
    void onCardMenuView(engine::Ref* sender);
    void onDiffView(engine::Ref* sender);
    void onBattleView(engine::Ref* sender);
    void onCreateRoleView(engine::Ref* sender);
    void onShopView(engine::Ref* sender);
    void onGotoCashapon(engine::Ref* sender);
    void onActivity(engine::Ref* sender);
    void onPresentView(engine::Ref* sender);
    void onFirstRechargeView(engine::Ref* sender);
    void onOpenAvenge(engine::Ref* sender);
    void onCultivateView(engine::Ref* sender);
    void onOpenCustomerSer(engine::Ref* sender);
    void onSpireView(engine::Ref* sender);
    void onSceneAct(engine::Ref* sender);
    void onNoticeView(engine::Ref* sender);
    void onChatView(engine::Ref* sender);
    void onConfigView(engine::Ref* sender);
    void onRoleInfoView(engine::Ref* sender);

    // Answers.
    void onQuickEnterResult(WebAnswer& answer);
    void GetOperationNoticeResult(WebAnswer& answer);

protected:
    MainScene() = default;

private:
    struct ButtonSlot {
        const char* name;
        engine::RefPtr<engine::ControlButton>* slot;
    };
    std::vector<ButtonSlot> buttons();
    // The stretch menu's members in their order: the fourteen buttons,
    // then the quick-enter tile's three nodes.
    std::vector<engine::Node*> stretchMembers() const;
    void onFolded();
    void onUnfolded();
    void onChatArrived();

    // The on-show steps.
    void showSkillDot();
    void sendPolls();
    void moveTutorialOnShow();
    void moveTutorialOnMap(int cleared);
    // A tutorial step started on the hub, and the notice closed.
    void startTutorial(int step);
    void restoreTutorial(int step);
    // Part of updateSceneInfo.
    void refreshQuickEnterTile();
    // Part of the quest poll.
    void updateTaskDot();
    // A flag poll's answer: 0 makes the dot, any other number removes it.
    void applyFlag(WebAnswer& answer, engine::Node* node, int id, int style);
    void sendPoll(const char* method, void (MainScene::*handler)(WebAnswer&), bool withOverlay = false);

    // A new dot sprite placed in the node by style (not listed).
    static engine::Sprite* makeDot(engine::Node* node, int id, int style);
    // The open notice is hidden for a popup or a pushed screen, also when
    // it arrives later.
    void closeNotice();
    void pushScreen(engine::Scene* scene);
    void addPopup(engine::Node* popup, int zOrder = 0);
    void showMessage(const std::string& text);
    // False, after a box with "LevelMinRank" and the level, when the
    // player's level is below the map's minimum.
    bool checkMinRank(int mapId);
    // The selected server's customer-service link; "" without one.
    static std::string customerLink();
    // The player's own role; null before the player data.
    static std::shared_ptr<Role> ownRole();
    // Shown and enabled, or hidden and disabled.
    static void showButton(const engine::RefPtr<engine::ControlButton>& button, bool on);

    engine::RefPtr<engine::ControlButton> m_scene[kScenes];
    engine::RefPtr<engine::Sprite> m_lujing[kScenes];
    engine::RefPtr<RoleInfoView> m_head;
    engine::RefPtr<engine::ControlButton> m_btnStretch;
    engine::RefPtr<engine::ControlButton> m_btnQuickEnter;
    engine::RefPtr<engine::ControlButton> m_btnSkillView;
    engine::RefPtr<engine::ControlButton> m_btnItemView;
    engine::RefPtr<engine::ControlButton> m_btnTaskView;
    engine::RefPtr<engine::ControlButton> m_btnEquipmentView;
    engine::RefPtr<engine::ControlButton> m_btnCardMenuView;
    engine::RefPtr<engine::ControlButton> m_btnDiffView;
    engine::RefPtr<engine::ControlButton> m_btnBattleView;
    engine::RefPtr<engine::ControlButton> m_btnCreateRole;
    engine::RefPtr<engine::ControlButton> m_btnShopView;
    engine::RefPtr<engine::ControlButton> m_btnGotoCashapon;
    engine::RefPtr<engine::ControlButton> m_btnActivity;
    engine::RefPtr<engine::ControlButton> m_btnAvenge;
    engine::RefPtr<engine::ControlButton> m_btnPresentView;
    engine::RefPtr<engine::ControlButton> m_btnFirstRecharge;
    engine::RefPtr<engine::ControlButton> m_btnCultivate;
    engine::RefPtr<engine::ControlButton> m_btnCustomerSer;
    engine::RefPtr<engine::ControlButton> m_btnSpireView;
    engine::RefPtr<engine::ControlButton> m_btnSceneAct;
    engine::RefPtr<engine::ControlButton> m_btnNoticeView;
    engine::RefPtr<engine::ControlButton> m_btnChatView;
    engine::RefPtr<engine::ControlButton> m_btnConfig;
    // Where each stretch member stands unfolded, in stretchMembers() order.
    std::vector<engine::Point> m_stretchPositions;
    engine::RefPtr<engine::Sprite> m_sprScene[kScenes];
    engine::RefPtr<engine::Sprite> m_sprSceneName[kScenes];
    engine::RefPtr<engine::Sprite> m_sprSpire;
    engine::RefPtr<engine::Sprite> m_sprSpireName;
    engine::RefPtr<engine::Sprite> m_sprActScene;
    engine::RefPtr<engine::Sprite> m_sprActSceneName;
    engine::RefPtr<engine::Sprite> m_sprCloud1;
    engine::RefPtr<engine::Sprite> m_sprCloud2;
    engine::RefPtr<DiffcultyChose> m_diffcultyChose;
    // Whether dot 4 counts as shown.
    bool m_activityDot = false;
    engine::RefPtr<Chat> m_chat;
    engine::RefPtr<OperationNotice> m_sprNotice;
    std::vector<engine::RefPtr<engine::Sprite>> m_daylyIcons;
    engine::RefPtr<engine::Sprite> m_sprLevelPic;
    engine::RefPtr<engine::LabelBMFont> m_labBMLevelName;
    engine::RefPtr<engine::Sprite> m_sprQuickEnter;
    engine::RefPtr<CardInfo> m_cardInfo;
    engine::RefPtr<CreatureCard> m_roleCard;
    std::vector<engine::RefPtr<engine::Sprite>> m_dots;
    engine::RefPtr<engine::Node> m_daylyPage;
    int m_quickEnterMapId = 0;
    engine::RefPtr<Present> m_present;
    // The player asked for the notice: its answer shows it even after a
    // popup closed it.
    bool m_noticeAsked = false;
};
