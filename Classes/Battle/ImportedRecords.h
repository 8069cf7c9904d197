#pragma once

#include <memory>

class Skill;
class SkillEffect;
class TiXmlElement;

// Skills and status effects made from their data elements. Each element is
// read once per process: the skill or effect imported from it is kept as a
// prototype (the element's user data points to it) and every later request
// gets a deep copy, equal to what a fresh import would give. A new element,
// even at a reused address, starts without user data, so a reloaded table
// is read again.
class ImportedRecords {
public:
    // A new skill imported from the element; empty without one.
    static std::shared_ptr<Skill> newSkill(const TiXmlElement* element);
    // Fills a skill as an import from the element would (the element must exist).
    static void importSkill(Skill& skill, const TiXmlElement* element);
    // A new effect imported from the element; empty without one.
    static std::shared_ptr<SkillEffect> newEffect(const TiXmlElement* element);
    // The kept effect of the element, for reading only (the element must exist).
    static const SkillEffect& effect(const TiXmlElement* element);
};
