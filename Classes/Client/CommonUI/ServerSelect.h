#pragma once

#include "platform/base/RefPtr.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class ServerSelectView;

// The server list popup over the login screen: the selected server and a
// scrolling two-column list of every listed server, the newest first.
// Tapping a row selects that server on the login screen, which closes the
// popup; there is no other way out.
class ServerSelect : public engine::Layer, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";

    static ServerSelect* create();
    // Registers the list's classes and reads the popup.
    static ServerSelect* Load();

    // The header and the list from the client logic's servers.
    void setServerSelect();
    // Off its parent, with clean-up.
    void onServerSelectClosed();

    engine::LabelBMFont* getTitle() const { return m_labBMServerSelect1.get(); }
    engine::LabelTTF* getSelectedIdLabel() const { return m_labServerSelectID.get(); }
    engine::LabelTTF* getSelectedNameLabel() const { return m_labServerSelectName.get(); }
    engine::ScrollView* getScrollView() const { return m_serverSelectScrollView.get(); }
    // The scroll view's content, or null.
    ServerSelectView* getList() const;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    ServerSelect() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_labBMServerSelect1;
    engine::RefPtr<engine::LabelTTF> m_labServerSelectID;
    engine::RefPtr<engine::LabelTTF> m_labServerSelectName;
    engine::RefPtr<engine::ScrollView> m_serverSelectScrollView;
};
