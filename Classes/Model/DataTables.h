#pragma once

#include <memory>
#include <string>

class TiXmlElement;

// The data-file records that units, heroes, effects, actions and the
// player's records read. They come from GameRes; a test installs tables of
// its own in their place.
class DataTables {
public:
    virtual ~DataTables() = default;

    virtual TiXmlElement* creature(int id);
    virtual TiXmlElement* skill(int id);
    virtual TiXmlElement* effect(int id);
    virtual TiXmlElement* awake(int creatureId, int awakeLevel);
    virtual TiXmlElement* gemEffect(int id);
    virtual TiXmlElement* fateEffect(int id);
    virtual TiXmlElement* quest(int id);
    // The root of the glory table.
    virtual TiXmlElement* glory();
    // Experience the level needs; -1 past the last level.
    virtual int levelUpExp(int level);
    // The UI message of the key; the key itself when the table has none and
    // fallbackToKey is set.
    virtual std::string uiMessage(const std::string& key, bool fallbackToKey = true);

    static DataTables& get();
    static void install(std::shared_ptr<DataTables> tables);
    // Back to GameRes.
    static void reset();
};
