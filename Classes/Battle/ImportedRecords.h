#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Skill;
class SkillAction;
class SkillEffect;
class TiXmlElement;

// Skills, status effects and creature attributes made from their data
// elements. Each element is read once per process: what is imported from it
// is kept (the element's user data points to it) and every later request
// gets a copy equal to what a fresh import would give; actions that keep
// state are copied, the read-only ones shared with the kept prototype. A new
// element, even at a reused address, starts without user data, so a
// reloaded table is read again.
class ImportedRecords {
public:
    // The attributes of a creature element as its import reads them; an
    // absent one is empty and leaves the unit's field as it was.
    struct CreatureFields {
        std::optional<int> id;
        std::optional<std::string> name;
        std::optional<int> hp;
        std::optional<int> rank;
        std::optional<int> ad;
        std::optional<int> ap;
        std::optional<int> type;
        std::optional<int> special;
        std::optional<std::string> pic;
        std::optional<int> disattackable;
        // The ids of the "skills" entries in order, 0 for an entry without one.
        std::vector<int> skillIds;
        // The "ability", "rageAbility" and "deathAbility" lists as read.
        std::vector<std::shared_ptr<SkillAction>> ability;
        std::vector<std::shared_ptr<SkillAction>> rageAbility;
        std::vector<std::shared_ptr<SkillAction>> deathAbility;
        // The trigger key of the last shown action of those lists, which
        // becomes the unit's awake key; empty when none is shown.
        std::optional<std::string> awakeKey;
        // A role's "demo" and the card ids of its first four "EquipCards" entries.
        std::optional<int> demo;
        std::vector<int> equipCardIds;
    };
    using ActionList = std::list<std::shared_ptr<SkillAction>>;

    // A new skill imported from the element; empty without one.
    static std::shared_ptr<Skill> newSkill(const TiXmlElement* element);
    // Fills a skill as an import from the element would (the element must exist).
    static void importSkill(Skill& skill, const TiXmlElement* element);
    // A new effect imported from the element; empty without one.
    static std::shared_ptr<SkillEffect> newEffect(const TiXmlElement* element);
    // The kept effect of the element, for reading only (the element must exist).
    static const SkillEffect& effect(const TiXmlElement* element);
    // The creature attributes of the element (the element must exist).
    static const CreatureFields& creature(const TiXmlElement* element);
    // Appends a holder's copies of kept actions: its own copy of each that
    // keeps state, the kept one for the rest.
    static void appendCopies(const std::vector<std::shared_ptr<SkillAction>>& kept, ActionList& into);
    // Reads an ability list element as a unit's import does: an action for
    // each entry the factory knows; the trigger key of each shown one goes to
    // awakeKey. For the kept lists and for a unit's own (ActionList).
    template <class List>
    static void readAbilityList(const TiXmlElement* list, List& into, std::optional<std::string>& awakeKey);
};
