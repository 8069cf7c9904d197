#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

class GuildFrame;

// Page 2 of the guild window, read from the layout "GuildCenter"; it
// stands in for the guild centre until the guild battle is built and only
// shows the guild's notice.
class GuildCenter : public engine::Sprite, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static GuildCenter* create();
    // Registers the loader and reads the layout.
    static GuildCenter* Load(GuildFrame* frame);

    engine::LabelTTF* getLabNotice() const { return m_labNotice.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    GuildCenter() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labNotice;
};
