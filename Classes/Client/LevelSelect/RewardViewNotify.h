#pragma once

class RewardView;

// The screen that opened the battle result view, told when the player
// leaves it.
class RewardViewNotify {
public:
    virtual ~RewardViewNotify() = default;
    virtual void onRewardViewClosed(RewardView* view) = 0;
};
