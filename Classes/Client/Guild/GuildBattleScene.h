#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class GBStateBar;
class GuildBattleSceneData;

// The modal popup of one guild-battle scene, read from the layout
// "GuildBattleScene": picture, name, owner and time left, the strength
// bar, the attacking guilds and the members of the one chosen, and the
// attend button into the card menu's attendance page. Everything comes from
// the map's state; it refreshes whenever it shows, also on the way back
// from the card menu.
class GuildBattleScene : public engine::Touchable<engine::Sprite>,
                         public engine::MemberAssigner,
                         public engine::SelectorResolver,
                         public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -150;
    static constexpr int kControlPriority = -151;
    static constexpr float kRowHeight = 100;
    static constexpr float kRowOffsetX = 95;

    static GuildBattleScene* create();
    // Registers the loaders and reads the layout for the scene.
    static GuildBattleScene* Load(int sceneId);

    void updateSceneData();
    void selectGuild(int guildId);
    // "%d%s" of minutes, hours or both.
    static std::string timeLeftText(int seconds);

    int getSceneId() const { return m_sceneId; }
    engine::ScrollView* getGuildList() const { return m_scrollView.get(); }
    engine::ScrollView* getMemberList() const { return m_scrollViewMember.get(); }
    GBStateBar* getStateBar() const { return m_gbStateBar.get(); }
    engine::LabelBMFont* getMblBP() const { return m_mblBP.get(); }
    engine::LabelBMFont* getMblScene() const { return m_mblScene.get(); }
    engine::LabelTTF* getLabGName() const { return m_labGName.get(); }
    engine::ControlButton* getBtnAttend() const { return m_btnAttend.get(); }
    engine::ControlButton* getBtnClose() const { return m_btnClose.get(); }
    engine::Sprite* getIcon() const { return m_icon.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onAttend(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    GuildBattleScene() = default;

private:
    std::shared_ptr<GuildBattleSceneData> sceneRecord() const;
    // Lays rows out from the bottom, the last at the top.
    static void fillList(engine::ScrollView* list, const std::vector<engine::Node*>& rows);

    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::LabelBMFont> m_mblBP;
    engine::RefPtr<engine::LabelBMFont> m_mblScene;
    engine::RefPtr<engine::LabelTTF> m_labGName;
    engine::RefPtr<engine::ScrollView> m_scrollView;
    engine::RefPtr<engine::LabelBMFont> m_bmlAttend;
    engine::RefPtr<engine::ControlButton> m_btnAttend;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<GBStateBar> m_gbStateBar;
    engine::RefPtr<engine::LabelBMFont> m_bmlMemberTitle;
    engine::RefPtr<engine::LabelTTF> m_labGName2;
    engine::RefPtr<engine::ScrollView> m_scrollViewMember;

    int m_sceneId = -1;
    bool m_attend = false;
};
