#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

// One row of the server list: a server's number, name and state. A tap
// that begins and ends on the row, inside the part of the list the scroll
// view shows, selects the server on the login screen.
class ServerSelectSingle : public engine::Touchable<engine::Sprite>, public engine::MemberAssigner {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr const char* kTapSound = "soundeff/soundeff_0002.mp3";

    static ServerSelectSingle* create();
    static ServerSelectSingle* Load();

    // state: 1 new, 2 smooth, 3 busy; any other shows no state.
    void setServerSelectSingle(int id, const std::string& name, int state);
    // Hands the row's server to the login screen when it is the running
    // screen.
    void onServerSelected();

    int getServerId() const { return m_serverId; }
    engine::LabelTTF* getIdLabel() const { return m_labServerID.get(); }
    engine::LabelTTF* getNameLabel() const { return m_labServerName.get(); }
    engine::LabelTTF* getStateLabel() const { return m_labServerState.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    ServerSelectSingle() = default;

private:
    // Inside the row's rectangle and inside the list's visible part.
    bool takes(const engine::Touch* touch) const;

    engine::RefPtr<engine::LabelTTF> m_labServerID;
    engine::RefPtr<engine::LabelTTF> m_labServerName;
    engine::RefPtr<engine::LabelTTF> m_labServerState;
    int m_serverId = 0;
};
