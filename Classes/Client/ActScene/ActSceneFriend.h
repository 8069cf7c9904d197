#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touchable.h"

class ActSceneFriendData;
class ActSceneFriendView;

// The event map's backup picker: a list of friends whose hero may back the
// player up in the boss battle. A touch that begins outside the list closes
// it; the popup never swallows, so that touch also reaches what lies
// beneath.
class ActSceneFriend : public engine::Touchable<engine::Sprite>,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    // A move this far from where the touch began makes it a drag, not a
    // choice.
    static constexpr float kDragDistance = 80;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";

    static ActSceneFriend* create();
    // Registers the popup's loader and reads the layout "ActSceneFriend".
    static ActSceneFriend* Load();

    void setSvFriend(const std::vector<ActSceneFriendData>& candidates);
    // The current touch is still a tap.
    bool isTap() const { return m_tap; }

    engine::ScrollView* getScrollView() const { return m_svFriend.get(); }
    ActSceneFriendView* getView() const;

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

protected:
    ActSceneFriend() = default;

private:
    bool m_tap = true;
    engine::Point m_start;
    engine::RefPtr<engine::ScrollView> m_svFriend;
};

class ActSceneFriendLoader : public engine::NodeLoaderFor<ActSceneFriend, engine::SpriteLoader> {
public:
    static ActSceneFriendLoader* loader() { return engine::create<ActSceneFriendLoader>(); }
};
