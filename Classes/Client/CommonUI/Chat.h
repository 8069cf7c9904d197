#pragma once

#include <string>
#include <vector>

#include "Client/CommonUI/ChatData.h"
#include "Client/CommonUI/FriendData.h"
#include "Client/CommonUI/Invitation.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class ChatView;
class GuildFrame;
class WebAnswer;

// The hub's slide-in panel for chat and friends, the sub-layout "Chat" of
// the hub's layout. Three tabs: chat (two public channels and the private
// one), friends (the friend list, and the invitations with a field to
// invite a player by name) and guild (the guild frame inside the panel).
// Lines, friends and invitations are rows of its scroll list; while it is
// open on the chat tab it asks for new lines every 20 s. Its two text
// boxes live on the hub, hidden whenever the panel is closed or off the
// chat tab (the name box also serves the invitations channel).
//
// Every answer replaces the whole list, so the last to arrive decides what
// is shown.
class Chat : public engine::Touchable<engine::Sprite>,
             public engine::MemberAssigner,
             public engine::SelectorResolver,
             public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kControlPriority = -11;
    static constexpr int kListPriority = -12;
    static constexpr int kBoxZOrder = 10;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kPollSeconds = 20.0f;
    static constexpr std::uint8_t kDimmedCaption = 120;
    static constexpr int kNameBoxLength = 18;
    static constexpr int kLineBoxLength = 25;
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kDotPicture = "Icon/n_hongdian.png";
    static constexpr const char* kBoxFrame = "shurukuang.png";
    static constexpr const char* kBoxFont = "SimHei";
    static constexpr float kBoxFontSize = 22;

    // Tab and channel tags as the layout gives them.
    enum Menu { kChatMenu = 1, kFriendsMenu = 2, kGuildMenu = 3 };
    enum Channel { kPublicChannel = 1, kPrivateChannel = 2, kFriendListChannel = 1, kInvitationsChannel = 2 };
    // The panel's dots, and the hub's it clears.
    enum Dot { kPrivateLineDot = 1, kInvitationTabDot = 2, kInvitationChannelDot = 3 };
    enum HubDot { kHubChatDot = 6, kHubInvitationDot = 9 };
    enum DotStyle { kChannelStyle = 1, kTabStyle = 2 };

    // Where the closed panel waits, off the left edge of the hub.
    static const engine::Point kClosedPosition;
    static const engine::Size kNameBoxSize;
    static const engine::Size kWideNameBoxSize;
    static const engine::Size kLineBoxSize;
    // The name box's places in the panel: over the channels, and on the
    // invitations channel; the boxes' offsets from their marks.
    static const engine::Point kNameBoxPlace;
    static const engine::Point kInviteBoxPlace;
    static const engine::Point kNameBoxOffset;
    static const engine::Point kLineBoxOffset;

    static Chat* create();

    // The hub's calls once its layout is read.
    void createChatEdtBox();
    void setChatEdtBox(bool on);
    // Applies the current menu, then channel 1 of it.
    void onSelectMenuEx();
    // Applies the current channel of the current menu.
    void onChannelEx();
    void setScrollViewChat(const std::vector<ChatData>& chats, const std::vector<FriendData>& friends,
                           const std::vector<Invitation>& invitations);
    // "ChatFriendNum1", the count and "ChatFriendNum2"; friendship points 0.
    void showFriendNum(int friends);

    // Requests.
    void goChat();
    void updateChat();
    void updateFriend();
    void inviteFriend();
    void updateFriendInvitationData();
    // The guild tab's list: empty, without the invitations dot.
    void updateUnion();
    void onOpenGuild();
    void onCloseGuild();

    // Red dots: a new dot first removes the panel's dots of its id.
    void createAttention(engine::Node* node, int id, int style);
    void clearAttention(int id);
    // A dot of the hub (the panel's parent).
    void clearHubAttention(int id);

    int getCurrentMenu() const { return m_curMenu; }
    void setCurrentMenu(int menu) { m_curMenu = menu; }
    int getCurrentChannel() const { return m_curChannel; }
    void setCurrentChannel(int channel) { m_curChannel = channel; }
    // Channel and tab items 1-3.
    engine::MenuItem* getChannelItem(int n) const { return m_menuItemChannel[n - 1].get(); }
    engine::MenuItem* getMenuItem(int n) const { return m_menuItem[n - 1].get(); }
    // The chat tab.
    engine::MenuItem* getMenuItem1() const { return m_menuItem[0].get(); }
    engine::LabelBMFont* getChannelCaption(int n) const { return m_lbbmChannel[n - 1].get(); }
    engine::LabelBMFont* getTheme() const { return m_lbbmTheme.get(); }
    engine::LabelBMFont* getFriendNumLabel() const { return m_lbmFriendNum.get(); }
    engine::LabelBMFont* getFspNumLabel() const { return m_lbmFspNum.get(); }
    engine::LabelBMFont* getFspTextLabel() const { return m_lbmFspText.get(); }
    engine::LabelBMFont* getFspLabel() const { return m_lbmFsp.get(); }
    engine::Sprite* getSprName() const { return m_sprName.get(); }
    engine::Sprite* getSprName2() const { return m_sprName2.get(); }
    engine::Sprite* getSprChat() const { return m_sprChat.get(); }
    engine::Sprite* getSprFriendNumBack() const { return m_sprFriendNumBack.get(); }
    engine::Sprite* getSprFspIcon() const { return m_sprFspIcon.get(); }
    engine::ControlButton* getChatButton() const { return m_btnChat.get(); }
    engine::ControlButton* getOffChatButton() const { return m_btnOffChat.get(); }
    engine::ControlButton* getFspButton() const { return m_btnFsp.get(); }
    engine::ScrollView* getScrollViewChat() const { return m_scrollViewChat.get(); }
    ChatView* getChatView() const;
    engine::EditBox* getNameBox() const { return m_nameBox.get(); }
    engine::EditBox* getLineBox() const { return m_lineBox.get(); }
    GuildFrame* getGuildFrame() const { return m_guildFrame.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& getDots() const { return m_dots; }
    float getPollTimer() const { return m_pollTimer; }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onChat(engine::Ref* sender);
    void offChat(engine::Ref* sender);
    void onFsp(engine::Ref* sender);
    void onChannel(engine::Ref* sender);
    void onSelectMenu(engine::Ref* sender);

    void goChatResult(WebAnswer& answer, const std::string& line);
    void updateChatResult(WebAnswer& answer);
    void updateFriendResult(WebAnswer& answer);
    void inviteFriendResult(WebAnswer& answer);
    void updateFriendInvitationDataResult(WebAnswer& answer);

protected:
    Chat() = default;

private:
    engine::EditBox* makeBox(const engine::Size& size);
    // The box placed at a point of the panel, in world coordinates.
    void placeBox(engine::EditBox* box, const engine::Point& inPanel, const engine::Size& size);
    void applyChatChannel();
    void applyFriendsChannel();
    void applyGuildChannel();
    void onClosed();

    engine::RefPtr<engine::EditBox> m_nameBox;
    int m_curChannel = 0;
    int m_curMenu = 0;
    engine::RefPtr<engine::MenuItem> m_menuItemChannel[3];
    engine::RefPtr<engine::MenuItem> m_menuItem[3];
    engine::RefPtr<engine::LabelBMFont> m_lbmFriendNum;
    engine::RefPtr<engine::LabelBMFont> m_lbmFspNum;
    engine::RefPtr<engine::LabelBMFont> m_lbbmChannel[3];
    engine::RefPtr<engine::LabelBMFont> m_lbbmTheme;
    engine::RefPtr<engine::LabelBMFont> m_lbmFspText;
    engine::RefPtr<engine::LabelBMFont> m_lbmFsp;
    engine::RefPtr<engine::Sprite> m_sprName;
    engine::RefPtr<engine::Sprite> m_sprName2;
    engine::RefPtr<engine::Sprite> m_sprChat;
    engine::RefPtr<engine::Sprite> m_sprFriendNumBack;
    engine::RefPtr<engine::Sprite> m_sprFspIcon;
    engine::RefPtr<engine::ControlButton> m_btnChat;
    engine::RefPtr<engine::ControlButton> m_btnOffChat;
    engine::RefPtr<engine::ControlButton> m_btnFsp;
    engine::RefPtr<engine::ScrollView> m_scrollViewChat;
    engine::RefPtr<engine::EditBox> m_lineBox;
    std::vector<engine::RefPtr<engine::Sprite>> m_dots;
    float m_pollTimer = 0;
    // Whether the next fill shows the list's start; a poll's fill keeps the
    // player's scroll position.
    bool m_resetList = true;
    engine::RefPtr<GuildFrame> m_guildFrame;
};
