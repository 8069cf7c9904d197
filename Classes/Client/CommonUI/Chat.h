#pragma once

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touchable.h"

// The hub's slide-in chat panel, the sub-layout "Chat" of the hub's
// layout; a minimal panel until the chat screens are built: it records the
// calls the hub makes, blocks the hub while it is open and slides out again
// on its close button. Its text-entry boxes, channels, rows and requests are
// not here.
class Chat : public engine::Touchable<engine::Sprite>,
             public engine::MemberAssigner,
             public engine::SelectorResolver,
             public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kControlPriority = -11;
    static constexpr float kSlideSeconds = 0.2f;
    // Where the closed panel waits, off the left edge of the hub.
    static const engine::Point kClosedPosition;

    static Chat* create();

    void createChatEdtBox();
    void setChatEdtBox(bool on);
    // Applies the current menu.
    void onSelectMenuEx();
    int getCurrentMenu() const { return m_curMenu; }
    void setCurrentMenu(int menu) { m_curMenu = menu; }
    // The chat tab.
    engine::MenuItem* getMenuItem1() const { return m_menuItem1.get(); }
    engine::ControlButton* getOffChatButton() const { return m_btnOffChat.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void offChat(engine::Ref* sender);

protected:
    Chat() = default;

private:
    void onClosed();

    engine::RefPtr<engine::MenuItem> m_menuItem1;
    engine::RefPtr<engine::ControlButton> m_btnOffChat;

    int m_curMenu = 0;
};
