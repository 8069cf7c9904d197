/*
 * Serves table lookups from XML strings that a test adds, in place of the resource files. Each
 * added string is parsed into its own document and kept in a map by id; lookups hand out the root
 * element of that document, or null for an unknown id. ScopedTables creates an empty set, installs
 * it as the global DataTables and resets that on destruction, so rows added through it last for
 * one scope.
 */
#pragma once

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Model/DataTables.h"

// Data-file records for tests, parsed from inline XML and installed in place
// of the resource tables for the fixture's lifetime.
class FakeTables : public DataTables {
public:
    TiXmlElement* creature(int id) override { return find(m_creatures, id); }
    TiXmlElement* skill(int id) override { return find(m_skills, id); }
    TiXmlElement* effect(int id) override { return find(m_effects, id); }
    TiXmlElement* awake(int creatureId, int level) override {
        // Creature and level share one number: creature 1201 at level 2 is key 120102. Levels must
        // stay below 100, since level 100 of creature 1 would equal level 0 of creature 2.
        return find(m_awakes, creatureId * 100 + level);
    }
    TiXmlElement* gemEffect(int id) override { return find(m_gemEffects, id); }
    TiXmlElement* fateEffect(int id) override { return find(m_fateEffects, id); }
    TiXmlElement* quest(int id) override { return find(m_quests, id); }
    TiXmlElement* glory() override { return m_glory ? m_glory->RootElement() : nullptr; }
    int levelUpExp(int level) override {
        auto it = m_levelUpExp.find(level);
        // A level without an entry gives -1, which keeps it apart from a level that needs 0
        // experience.
        return it == m_levelUpExp.end() ? -1 : it->second;
    }
    std::string uiMessage(const std::string& key, bool fallbackToKey) override {
        auto it = m_messages.find(key);
        if (it != m_messages.end()) return it->second;
        return fallbackToKey ? key : std::string();
    }

    // Each adder takes one element; its "id" attribute keys it.
    void addCreature(const std::string& xml) { add(m_creatures, xml); }
    void addSkill(const std::string& xml) { add(m_skills, xml); }
    void addEffect(const std::string& xml) { add(m_effects, xml); }
    void addGemEffect(const std::string& xml) { add(m_gemEffects, xml); }
    void addFateEffect(const std::string& xml) { add(m_fateEffects, xml); }
    void addQuest(const std::string& xml) { add(m_quests, xml); }
    // The key comes from the arguments, so an "id" attribute in the XML is not read here.
    void addAwake(int creatureId, int level, const std::string& xml) {
        add(m_awakes, xml, creatureId * 100 + level);
    }
    void setGlory(const std::string& xml) { m_glory = parse(xml); }
    void setLevelUpExp(int level, int exp) { m_levelUpExp[level] = exp; }
    void setMessage(const std::string& key, const std::string& text) { m_messages[key] = text; }

    // A plain effect row: id, duration, stack cap and buff bits, with
    // optional inner XML (its action lists).
    void addPlainEffect(int id, int duration = 3, int maxCount = 1, int isBuff = 1,
                        const std::string& inner = "") {
        addEffect("<effect id=\"" + std::to_string(id) + "\" m_duration=\"" + std::to_string(duration) +
                  "\" max_count=\"" + std::to_string(maxCount) + "\" isBuff=\"" + std::to_string(isBuff) +
                  "\">" + inner + "</effect>");
    }

    // The document owns its elements, so the caller must hold the returned pointer for as long as
    // it uses any element of it.
    static std::shared_ptr<TiXmlDocument> parse(const std::string& xml) {
        auto doc = std::make_shared<TiXmlDocument>();
        doc->Parse(xml.c_str());
        return doc;
    }

private:
    using Table = std::map<int, std::shared_ptr<TiXmlDocument>>;

    // The element belongs to the stored document, so it is valid until the row is replaced or the
    // tables are destroyed.
    static TiXmlElement* find(Table& table, int id) {
        auto it = table.find(id);
        return it == table.end() ? nullptr : it->second->RootElement();
    }
    // A key of -1 means "read it from the element". The XML needs a root element; without an "id"
    // attribute the row ends up under -1. A second row with the same key replaces the first.
    static void add(Table& table, const std::string& xml, int key = -1) {
        auto doc = parse(xml);
        if (key == -1) doc->RootElement()->QueryIntAttribute("id", &key);
        table[key] = doc;
    }

    Table m_creatures, m_skills, m_effects, m_awakes, m_gemEffects, m_fateEffects, m_quests;
    std::shared_ptr<TiXmlDocument> m_glory;
    std::map<int, int> m_levelUpExp;
    std::map<std::string, std::string> m_messages;
};

// Installs fresh tables for a scope.
class ScopedTables {
public:
    ScopedTables() : m_tables(std::make_shared<FakeTables>()) { DataTables::install(m_tables); }
    // The installation is global, so without this reset the rows would reach whatever test runs
    // next.
    ~ScopedTables() { DataTables::reset(); }
    FakeTables* operator->() { return m_tables.get(); }
    FakeTables& operator*() { return *m_tables; }

private:
    std::shared_ptr<FakeTables> m_tables;
};
