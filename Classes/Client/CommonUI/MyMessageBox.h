#pragma once

#include <string>

#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

// A plain message panel that layouts may embed (registered as
// "VelmoraMessageBox"): a sprite with its "message" label.
class MyMessageBox : public engine::Sprite, public engine::MemberAssigner {
public:
    static MyMessageBox* create();

    engine::LabelTTF* getMessageLabel() const { return m_message.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;

protected:
    MyMessageBox() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_message;
};
