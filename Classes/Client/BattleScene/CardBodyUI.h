#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Sprite.h"

// The creature picture of a card or a hero panel, with the timelines of
// its own layout "Body": "attack", "beAttack" and "die".
class CardBodyUI : public engine::Sprite, public engine::MemberAssigner {
public:
    static CardBodyUI* create();

    // Shows the picture (a file name); mirrored makes the widget face left.
    void updatyBody(const std::string& picture, bool mirrored);
    void attackCallBack();
    void beAttackCallBack();
    void dieCallBack();
    void setAnimationManager(engine::AnimationManager* manager);
    engine::AnimationManager* getAnimationManager() const { return m_animationManager.get(); }
    engine::Sprite* GetBody() const { return m_role.get(); }
    bool isMirrored() const { return m_mirrored; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;

protected:
    CardBodyUI() = default;

private:
    void runTimeline(const char* name);

    engine::RefPtr<engine::Sprite> m_role;
    bool m_mirrored = false;
    engine::RefPtr<engine::AnimationManager> m_animationManager;
};
