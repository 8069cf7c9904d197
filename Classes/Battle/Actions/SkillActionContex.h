#pragma once

class Creature;
class Skill;
class SkillEffect;

// What an action runs for: kind 1 a skill cast, 2 a status effect, 3 a unit's
// own ability; 0 only when awake actions are undone. The pointer of the kind
// supplies the AP, attack and effect rate the action scales with.
class SkillActionContex {
public:
    int getSkillIndex() const;
    int getAp() const;
    int getAd() const;
    int getSkillEffectRate() const;

    int kind = 0;
    Skill* skill = nullptr;
    SkillEffect* effect = nullptr;
    Creature* unit = nullptr;
};
