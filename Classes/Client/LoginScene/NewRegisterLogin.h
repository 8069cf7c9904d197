#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"

// The login bonus notice the hub shows once after a login: the monthly
// card's diamond text, gone at the first touch anywhere. While it is up it
// takes every touch before the screen's own controls.
class NewRegisterLogin : public engine::Layer,
                         public engine::MemberAssigner,
                         public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -11;

    static NewRegisterLogin* create();
    // Reads the layout "newRegisterLogin"; the hub adds it.
    static NewRegisterLogin* Load();

    // Removes the popup from its parent.
    void onClosed();

    engine::LabelBMFont* getNumber() const { return m_bmlNumber.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    NewRegisterLogin() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_bmlNumber;
};
