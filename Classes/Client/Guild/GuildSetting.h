#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class GuildFrame;
class WebAnswer;

// Page 3 of the guild window, read from the layout "GuildSetting": every
// member may leave the guild; the master ("eNode", shown to the master
// only) also changes the declaration and the notice, typed into the
// two-button box's entry, and lists the join requests.
class GuildSetting : public engine::Sprite,
                     public engine::MemberAssigner,
                     public engine::SelectorResolver,
                     public engine::NodeLoadedListener {
public:
    static constexpr int kControlPriority = -141;
    static constexpr float kRequestRowHeight = 155;
    static constexpr float kRequestRowOffset = 20;

    static GuildSetting* create();
    // Registers the loader and reads the layout, remembering the window.
    static GuildSetting* Load(GuildFrame* frame);

    // Asks for the guild's join requests.
    void refreshJoinRequest();
    // The OK actions of the two-button boxes.
    void onSetGuildInfoResult();
    void onSetNoticeResult();
    void onExitCheck();

    engine::Node* getENode() const { return m_eNode.get(); }
    engine::ControlButton* getBtnExit() const { return m_btnExit.get(); }
    engine::ControlButton* getBtnJoinRequest() const { return m_btnJoinRequest.get(); }
    engine::ControlButton* getBtnGuildInfo() const { return m_btnGuildInfo.get(); }
    engine::ControlButton* getBtnGuildBoard() const { return m_btnGuildBoard.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onExitGuild(engine::Ref* sender);
    void onJoinView(engine::Ref* sender);
    void onSetNotice(engine::Ref* sender);
    void onSetGuildInfo(engine::Ref* sender);

    void onSetGuildInfoRemoteResult(WebAnswer& answer);
    void onSetNoticeRemoteResult(WebAnswer& answer);
    void onLeaveGuildResult(WebAnswer& answer);
    void refreshJoinResult(WebAnswer& answer);

protected:
    GuildSetting() = default;

private:
    void askWithEntry(const char* key, void (GuildSetting::*action)());
    // The entered text sent with the player's user id.
    void sendEntered(const char* method, void (GuildSetting::*handler)(WebAnswer&));

    engine::RefPtr<engine::LabelBMFont> m_bmlNTitle;
    engine::RefPtr<engine::LabelBMFont> m_bmlETitle;
    engine::RefPtr<engine::LabelBMFont> m_bmlExit;
    engine::RefPtr<engine::LabelBMFont> m_bmlGuildInfo;
    engine::RefPtr<engine::LabelBMFont> m_bmlGuildBoard;
    engine::RefPtr<engine::LabelBMFont> m_bmlJoinRequest;
    engine::RefPtr<engine::ControlButton> m_btnExit;
    engine::RefPtr<engine::ControlButton> m_btnJoinRequest;
    engine::RefPtr<engine::ControlButton> m_btnGuildInfo;
    engine::RefPtr<engine::ControlButton> m_btnGuildBoard;
    engine::RefPtr<engine::Node> m_eNode;

    engine::WeakRef<GuildFrame> m_frame;
};
