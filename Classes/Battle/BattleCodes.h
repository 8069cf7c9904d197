#pragma once

// The codes the battle rules use, with the values they have on the wire and
// in the data files. Fields and event members that carry them stay int, so
// every code converts to its number where it is sent; the board's step types
// are the wire records' own (emAnalysisType, Model/Board/CCAnalysis.h).

// What a skill targets ("cast_type"), and the kind of a target answer.
enum TargetKind : int {
    TK_NONE = 0,
    TK_MONSTER = 1,
    TK_ROLE = 2,
    // A creature, or the master when its side has none.
    TK_CREATURE = 3,
    TK_SKILL = 8,
    TK_ITEM = 16,
    TK_STONE = 32,
    // A free creature slot.
    TK_SOMMON = 64,
};

// The damage type of a hit; other values have no type rate.
enum DamageType : int {
    DT_PHYSICAL = 0,
    DT_FIRE = 2,
    // The hit a hero takes from its own "m_manaMass".
    DT_MANA_MASS = 3,
    DT_DEATH = 5,
};

// Where a hit or a heal comes from. Actions pass their context kind, so the
// three action kinds share these numbers (SkillActionContex::kind).
enum HitSource : int {
    // Also counter-attacks and the master's blood price.
    HS_ATTACK = 0,
    HS_SKILL = 1,
    // Also reflections, guard and soul-link shares.
    HS_EFFECT = 2,
    HS_ABILITY = 3,
};

// What an action runs for. Kind 0 only when awake, gem and fate actions are
// undone with an empty context.
enum ContextKind : int {
    CK_NONE = 0,
    CK_SKILL = HS_SKILL,
    CK_EFFECT = HS_EFFECT,
    CK_ABILITY = HS_ABILITY,
};

// The skill index a reaction hit reports in place of a skill id. The battle
// screen looks these up as effects, so each is the id of the effect that
// shows it: 410 is both the soul-link share and the reborn effect, and the
// counter's 108 and the pain reflex's 507 are also fired as effects.
enum ReactionIndex : int {
    RI_GUARD_SHARE = 11,
    RI_COUNTER = 108,
    RI_FIRE_ARMOUR = 201,
    RI_MANA_MASS = 306,
    RI_SOUL_SHARE = 410,
    RI_PAIN_REFLEX = 507,
};

// Effect ids the rules name. Firing one posts a notice only when the unit
// holds it, so the effect data decides which become visible.
enum RuleEffect : int {
    EF_HASTE = 2,
    EF_FIRST_STRIKE = 3,
    EF_SUMMONING_SICKNESS = 4,
    EF_TRAMPLE = 5,
    EF_GUARD = 11,
    EF_RESISTED = 13,
    EF_SPLASH = 14,
    EF_GET_MANA = 16,
    EF_STEAL_BUFFS = 17,
    // Also marks a creature taken over by "ControlCreature".
    EF_BLOOD_PRICE = 20,
    EF_LIFE_DRAW = 22,
    EF_DEATH_STRIKE = 23,
    EF_PART_RESISTED = 26,
    EF_PHYSICAL_IMMUNE = 31,
    // Held with "m_shiver", cancels the unit's own pierce.
    EF_PIERCE = 32,
    EF_DEVIOUS = 36,
    EF_CHARGE = 37,
    EF_CLEAN_TEAM_DEBUFF = 38,
    EF_OVERKILL = 39,
    // The event boss of a scene holds block and invincibility.
    EF_BLOCK = 45,
    EF_INVINCIBLE = 46,
    EF_CONST_HP = 47,
    EF_COUNTER = RI_COUNTER,
    EF_MAGIC_RESIST = 110,
    EF_REBORN = 410,
    EF_PAIN_REFLEX = RI_PAIN_REFLEX,
    EF_DEATH_TOUCH = 923,
    EF_RESIST_REFUSED = 1001,
    EF_FIRE_COMBO = 2081,
    // The class effect of a hero of class 3.
    EF_CLASS_3 = 300,
};

// Team effects the rules name: the friend's backup and the class effects of
// a hero's full attack.
enum TeamRuleEffect : int {
    TE_CLASS_1 = 100,
    TE_CLASS_2_ENEMY = 200,
    TE_CLASS_5 = 500,
    TE_CLASS_5_ENEMY = 5001,
    TE_FRIEND_BACKUP = 47,
    TE_FRIENDHOOD_STACK = 48,
    TE_FRIENDHOOD = 49,
};

// The side a skill's targets are taken from, by the target region.
enum TeamSelector : int {
    TS_NONE = 0,
    TS_SIDE_1 = 1,
    TS_SIDE_2 = 2,
    TS_BOTH = 3,
};

// Battle modes; the server treats the stored-team modes and the spire alike.
enum BattleMode : int {
    BM_COMPUTER = 0,
    BM_LIVE_DUEL = 1,
    // Two screens start battles against another player's stored team.
    BM_STORED_TEAM = 2,
    BM_STORED_TEAM_OTHER = 3,
    BM_SPIRE = 4,
};
