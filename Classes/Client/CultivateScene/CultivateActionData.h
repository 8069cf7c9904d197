#pragma once

// One running experience bar animation of the training result: what is
// left of the gain and where the bar's owner stands in its level.
struct CultivateActionData {
    static constexpr int kRole = -1;

    int gainLeft = 0;
    int exp = 0;
    int level = 0;
    int levelCap = 0;
    // kRole, or card place 0 to 3.
    int target = kRole;
    int requirement = 0;
};
