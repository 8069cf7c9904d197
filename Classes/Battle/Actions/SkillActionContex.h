#pragma once

class Creature;
class Skill;
class SkillEffect;

// What an action runs for (a ContextKind: a skill cast, a status effect or a
// unit's own ability). The pointer of the kind supplies the AP, attack and
// effect rate the action scales with.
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
