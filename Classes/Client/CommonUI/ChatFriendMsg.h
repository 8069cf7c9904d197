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
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class Chat;
struct FriendData;
class WebAnswer;

// The modal popup a friend row of the chat panel opens on the hub, read
// from the layout "ChatFriendMsg": the friend's portrait, level, name and
// friendship points, and three actions: a gift (free while free gifts are
// left, else after a question), a friendly duel against the friend's stored
// team, and the deletion. The mail button stays disabled.
//
// After a gift the popup stays busy for 0.8 s while its floating text
// rises, then closes; delete and duel answers close it; a failed request
// leaves it open.
class ChatFriendMsg : public engine::Touchable<engine::Sprite>,
                      public engine::MemberAssigner,
                      public engine::SelectorResolver,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -20;
    static constexpr int kButtonPriority = -21;
    static constexpr int kZOrder = 1;
    static constexpr int kStoredTeamMode = 2;
    static constexpr const char* kFrame = "lt_touxiangk1.png";
    static constexpr const char* kFloatFont = "font/gameFont.fnt";
    static constexpr float kFloatScale = 1.5f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kRise = 50;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kFadeRise = 30;

    static ChatFriendMsg* create();
    // Registers the loader and reads the layout.
    static ChatFriendMsg* Load();

    // The caller has added the popup to the hub.
    void setChatFriendMsg(Chat* panel, const FriendData* friendData);
    // OK of "DiamendNotEnough": the shop over the hub.
    void onDiamondNotEnough();
    // The end of the gift's floating text.
    void removeChildCallBack(engine::Node* node, void* child);

    void onGiftEx();
    void onDeleteEx();

    const std::string& getFriendName() const { return m_name; }
    bool isBusy() const { return m_busy; }
    engine::LabelTTF* getLabName() const { return m_labName.get(); }
    engine::LabelBMFont* getLbmTheme() const { return m_lbmTheme.get(); }
    engine::LabelBMFont* getLbmLv() const { return m_lbmLv.get(); }
    engine::LabelBMFont* getLbmForce() const { return m_lbmForce.get(); }
    engine::LabelBMFont* getLbmFsp() const { return m_lbmFsp.get(); }
    engine::LabelBMFont* getLbmUnion() const { return m_lbmUnion.get(); }
    engine::LabelBMFont* getLbmGift() const { return m_lbmGift.get(); }
    engine::LabelBMFont* getLbmGift1() const { return m_lbmGift1.get(); }
    engine::LabelBMFont* getLbmGift2() const { return m_lbmGift2.get(); }
    engine::Sprite* getSprPic() const { return m_sprPic.get(); }
    engine::Sprite* getSprFrame() const { return m_sprFrame.get(); }
    engine::Sprite* getSprGift1() const { return m_sprGift1.get(); }
    engine::ControlButton* getBtnClose() const { return m_btnClose.get(); }
    engine::ControlButton* getBtnInform() const { return m_btnInform.get(); }
    engine::ControlButton* getBtnDelete() const { return m_btnDelete.get(); }
    engine::ControlButton* getBtnGift() const { return m_btnGift.get(); }
    engine::ControlButton* getBtnCompete() const { return m_btnCompete.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);
    void onDelete(engine::Ref* sender);
    void onGift(engine::Ref* sender);
    void onCompete(engine::Ref* sender);

    void onGiftResult(WebAnswer& answer);
    void onCompeteResult(WebAnswer& answer);
    void onDeleteResult(WebAnswer& answer);

protected:
    ChatFriendMsg() = default;

private:
    void floatGiftText();
    // The friend list of an answer's "friendDatas" into the panel: the
    // number of friends, or -1 when there is none.
    int refillFriends(WebAnswer& answer);

    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelBMFont> m_lbmTheme;
    engine::RefPtr<engine::LabelBMFont> m_lbmLv;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprFrame;
    engine::RefPtr<engine::Sprite> m_sprGift1;
    engine::RefPtr<engine::LabelBMFont> m_lbmForce;
    engine::RefPtr<engine::LabelBMFont> m_lbmFsp;
    engine::RefPtr<engine::LabelBMFont> m_lbmUnion;
    engine::RefPtr<engine::LabelBMFont> m_lbmInform;
    engine::RefPtr<engine::LabelBMFont> m_lbmDelete;
    engine::RefPtr<engine::LabelBMFont> m_lbmGift;
    engine::RefPtr<engine::LabelBMFont> m_lbmGift1;
    engine::RefPtr<engine::LabelBMFont> m_lbmGift2;
    engine::RefPtr<engine::LabelBMFont> m_lbmCompete;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnInform;
    engine::RefPtr<engine::ControlButton> m_btnDelete;
    engine::RefPtr<engine::ControlButton> m_btnGift;
    engine::RefPtr<engine::ControlButton> m_btnCompete;

    std::string m_name;
    engine::WeakRef<Chat> m_panel;
    bool m_busy = false;
};
