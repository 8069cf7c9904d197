#pragma once

#include <map>
#include <string>

#include "platform/actions/ActionInterval.h"
#include "platform/layout/AnimationManager.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/Sprite.h"

// The effect animations by id, read from the "animations" table, turned
// into engine actions on sprites. Rows by "animationType":
//   "fixAnim"  a timeline "name" of the layout that owns the target,
//              lasting "duration" ms;
//   "pngs"     pictures "<name><i>.png", i = 0 .. frames - 1, each shown
//              "interval" ms;
//   "plist"    the frames "<name>_<i>.png", i = 1 .. frames, of the sheet
//              "effect/<name>.plist"; optional "scalePercent" and "repeat".
class GameAnimationManager {
public:
    // The tag of the glow child that LightEffectOnBack keeps.
    static constexpr int kLightTag = 1999;

    static GameAnimationManager& getInstance();
    // Loads the table whenever GameRes (re)loads its tables.
    static void installLoadHook();

    // Refills the map from the animations table (a later row of an id
    // replaces an earlier one).
    void load();
    bool has(int id) const { return m_rows.count(id) != 0; }
    // The action of an animation on a sprite; a zero-length delay for an
    // unknown id or type, so callers' sequences go on. A "plist" row with
    // "repeat" 1 sets *loopOut.
    engine::ActionInterval* getAnimation(int id, engine::AnimationManager* layoutAnimationManager,
                                         engine::Sprite* sprite, bool* loopOut);

    // A new sprite at the node's centre plus (dx, dy): waits delay
    // seconds, plays the animation once, then leaves the node.
    static void PlayEffectOnce(engine::Node* node, int id, int dx, int dy, float delay);
    // The node's glow (its child tagged kLightTag), created once as a
    // sprite playing the animation forever, then placed behind or over the
    // node at z and shown.
    static engine::Sprite* LightEffectOnBack(int id, engine::Node* node, float scale, int z);
    static void HideLightEffect(engine::Node* node);
    // A floating text: up 50 in 0.5 s, then up 30 fading out in 0.3 s, then gone.
    static void PlayMovingTextOnce(engine::Node* node, const char* text, int dx, int dy, int ignored);
    // Removes `child` (a node) from its parent with cleanup: the end of the
    // sequences above.
    void removeChildCallBack(engine::Node* node, void* child);

    // Tests: an empty table.
    void reset() { m_rows.clear(); }

private:
    struct Row {
        std::string type;
        std::string name;
        int duration = 0;
        int frames = 0;
        int interval = 0;
        int scalePercent = 100;
        bool hasRepeat = false;
        int repeat = 0;
    };

    GameAnimationManager() = default;
    engine::ActionInterval* framesOf(const Row& row) const;
    engine::ActionInterval* sheetOf(const Row& row, engine::Sprite* sprite, bool* loopOut) const;

    std::map<int, Row> m_rows;
};
