#pragma once

#include <memory>
#include <string>

#include "platform/base/WeakRef.h"
#include "platform/director/Tickable.h"

class BattleScene;
class NTF_BattleBegin;
class Role;

// What the battle-entry glue does around a battle screen, for the screen's
// tests and the battle runner until that glue is built: it starts a battle
// through the client logic (REQ_SelectRole, REQ_CreateBattle,
// REQ_StartBattle) and, once the battle has begun and the client logic has
// taken it, opens the battle screen in a new scene with a 0.2 s cross-fade,
// hands it the initial board and confirms entry (REQ_EnterBattleOk).
//
// It is the engine's tickable "ScreenBattleEntry", ticked after the
// application, so it acts in the frame whose delivery brought the news.
// It needs the launched application.
class ScreenBattleEntry : public engine::Tickable {
public:
    static constexpr float kFadeSeconds = 0.2f;

    ScreenBattleEntry();
    ~ScreenBattleEntry() override;
    ScreenBattleEntry(const ScreenBattleEntry&) = delete;
    ScreenBattleEntry& operator=(const ScreenBattleEntry&) = delete;

    // The hero becomes the player's own role. Mode 0 fights the role-table
    // opponent npcRoleId at npcLevel; modes 2 to 4 fight the given role.
    void start(const std::shared_ptr<Role>& hero, int stage, int npcRoleId, int mode = 0,
               const std::shared_ptr<Role>& opponent = nullptr, int npcLevel = 1);

    // The screen opened last; null before, and once it has gone.
    BattleScene* getScreen() const { return m_screen.get(); }
    int getScreensOpened() const { return m_opened; }

    std::string getName() override { return "ScreenBattleEntry"; }
    void tick(unsigned long ms) override;

private:
    void onBattleBegin(NTF_BattleBegin* event);
    void bind(bool install);

    bool m_begun = false;
    int m_opened = 0;
    engine::WeakRef<BattleScene> m_screen;
};
