#pragma once

#include <optional>
#include <string>

#include "Client/CommonUI/ChatData.h"
#include "Client/CommonUI/FriendData.h"
#include "Client/CommonUI/Invitation.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class Chat;
class WebAnswer;

// One row of a player list, read from the layout "ChatSingle": a chat line,
// a friend or an invitation. The chat panel lists them in its ChatView; the
// guild screens list their members as friend rows and their join requests
// as invitation rows of the guild kind.
//
// A row answers what it shows: a tap on a chat line starts a private line
// to its speaker, a friend row opens the friend popup, an invitation row
// accepts or refuses on the game server, and a member row opens the member
// popup for the guild master. A row keeps a copy of the record it shows.
class ChatSingle : public engine::Touchable<engine::Sprite>,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kControlPriority = -11;
    // Taps are taken right of the avatar.
    static constexpr float kTapLeft = 120;
    // A finger that moves this far is scrolling, not tapping.
    static constexpr float kTapSlop = 50;
    static constexpr float kMemberPopupX = 500;
    static constexpr const char* kOwnFrame = "lt_touxiangk2.png";
    static constexpr const char* kFrame = "lt_touxiangk1.png";

    static ChatSingle* create();
    // The "ChatSingle" loader must be registered (the hub does it).
    static ChatSingle* Load();

    // Fills the row from the one record given; nothing when all are null.
    void setChatSingle(const ChatData* chat, const FriendData* friendData, const Invitation* invitation);
    void acceptFriend(int accept);
    void acceptGuild(int accept);
    // The class portrait of a party 1-5; "" for any other.
    static const char* avatarFrame(int party);

    // Set by the guild screens.
    void setOwner(engine::Node* owner) { m_owner.reset(owner); }
    engine::Node* getOwner() const { return m_owner.get(); }
    void setMemberUid(const std::string& uid) { m_memberUid = uid; }
    const std::string& getMemberUid() const { return m_memberUid; }
    const std::string& getPlayerName() const { return m_name; }
    int getKind() const { return m_kind; }
    int getRequestId() const { return m_requestId; }
    const std::optional<FriendData>& getFriend() const { return m_friend; }
    bool isPressed() const { return m_pressed; }

    engine::LabelTTF* getLabName() const { return m_labName.get(); }
    engine::LabelTTF* getLabChat() const { return m_labChat.get(); }
    engine::LabelBMFont* getLbbmLv() const { return m_lbbmLv.get(); }
    engine::LabelBMFont* getLbbmTime() const { return m_lbbmTime.get(); }
    engine::LabelBMFont* getLbmForce() const { return m_lbmForce.get(); }
    engine::LabelBMFont* getLbmFsp() const { return m_lbmFsp.get(); }
    engine::LabelBMFont* getLbmUnion() const { return m_lbmUnion.get(); }
    engine::LabelBMFont* getLbmNo() const { return m_lbmNo.get(); }
    engine::LabelBMFont* getLbmYes() const { return m_lbmYes.get(); }
    engine::Sprite* getSprPic() const { return m_sprPic.get(); }
    engine::Sprite* getSprFrame() const { return m_sprFrame.get(); }
    engine::Sprite* getSprBack(int n) const { return m_sprBack[n - 1].get(); }
    engine::Sprite* getSprFriendBack() const { return m_sprFriendBack.get(); }
    engine::Sprite* getSprFriendNameBack() const { return m_sprFriendNameBack.get(); }
    engine::Sprite* getSprAddFriendNameBack() const { return m_sprAddFriendNameBack.get(); }
    engine::ControlButton* getBtnGetName() const { return m_btnGetName.get(); }
    engine::ControlButton* getBtnNo() const { return m_btnNo.get(); }
    engine::ControlButton* getBtnYes() const { return m_btnYes.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void onGetName(engine::Ref* sender);
    void onNo(engine::Ref* sender);
    void onYes(engine::Ref* sender);

    void acceptFriendResult(WebAnswer& answer);
    void acceptGuildResult(WebAnswer& answer);

protected:
    ChatSingle() = default;

private:
    void showChat(const ChatData& chat);
    void showFriend(const FriendData& friendData);
    void showInvitation(const Invitation& invitation);
    // The row's list's owner: its parent's parent's parent.
    engine::Node* listOwner() const;
    Chat* panel() const;
    // Inside the tap rectangle and inside the part of the list its scroll
    // view shows.
    bool takes(const engine::Touch* touch) const;
    void startPrivateLine();
    void openMemberPopup();
    // How long ago the friend last logged in; "" for a time that is no date.
    static std::string loginAge(const std::string& lastLogin);

    engine::WeakRef<engine::Node> m_owner;
    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelTTF> m_labChat;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTime;
    engine::RefPtr<engine::LabelBMFont> m_lbmForce;
    engine::RefPtr<engine::LabelBMFont> m_lbmFsp;
    engine::RefPtr<engine::LabelBMFont> m_lbmUnion;
    engine::RefPtr<engine::LabelBMFont> m_lbmNo;
    engine::RefPtr<engine::LabelBMFont> m_lbmYes;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprFrame;
    engine::RefPtr<engine::Sprite> m_sprBack[3];
    engine::RefPtr<engine::Sprite> m_sprFriendBack;
    engine::RefPtr<engine::Sprite> m_sprFriendNameBack;
    engine::RefPtr<engine::Sprite> m_sprTime;
    engine::RefPtr<engine::Sprite> m_sprForce;
    engine::RefPtr<engine::Sprite> m_sprFsp;
    engine::RefPtr<engine::Sprite> m_sprUnion;
    engine::RefPtr<engine::Sprite> m_sprAddFriendNameBack;
    engine::RefPtr<engine::ControlButton> m_btnGetName;
    engine::RefPtr<engine::ControlButton> m_btnNo;
    engine::RefPtr<engine::ControlButton> m_btnYes;

    int m_kind = 0;
    int m_requestId = 0;
    std::string m_name;
    std::optional<FriendData> m_friend;
    bool m_pressed = false;
    engine::Point m_start;
    std::string m_memberUid;
};
