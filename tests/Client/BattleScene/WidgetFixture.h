#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/BattleScene/IBattleWidgetHost.h"
#include "Client/LaunchedApp.h"
#include "Client/Support/ClientEngineTest.h"
#include "Model/EventCallback.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"

class Battle;
class CardInfo;
class Creature;
class CreatureCard;
class Role;
class SkillButton;

// The battle screen as the widgets see it: every call recorded as a line
// ("endAttack", "roleBeAttack 7 25 0 ''", ...), the local side answered
// from one number.
class RecordingWidgetHost : public IBattleWidgetHost {
public:
    engine::Node* getHostNode() override { return m_screen; }
    CardInfo* getCardInfo() override { return m_cardInfo; }
    void updateRoleInfo(const std::shared_ptr<Role>& role) override;
    void refreshBuff(const std::shared_ptr<Role>& role) override;
    void roleActiveLock(const std::shared_ptr<Role>& role) override;
    void roleHideLock(const std::shared_ptr<Role>& role) override;
    void roleBeAttack(const std::shared_ptr<Role>& role, int damage, int hitAnimation,
                      const std::string& hitSound) override;
    void roleAttack(const std::shared_ptr<Role>& role) override;
    void roleDie(const std::shared_ptr<Creature>& creature) override;
    void effAction(const std::shared_ptr<Creature>& creature, int animationId) override;
    int getMySide(const std::shared_ptr<Creature>& creature) override;
    void endCastSpell() override { m_calls.push_back("endCastSpell"); }
    void endAttack() override { m_calls.push_back("endAttack"); }
    void preUseSkill(const std::shared_ptr<Skill>& skill) override;
    void viewSkill(const std::shared_ptr<Skill>& skill, int side) override;
    bool checkSummonSlot() override { return m_slotsFull; }
    void onSetAutoArrowTips(const engine::Point& point, int kind) override;

    int count(const std::string& call) const;

    engine::Node* m_screen = nullptr;
    CardInfo* m_cardInfo = nullptr;
    int m_localSide = 1;
    bool m_slotsFull = false;
    std::vector<std::string> m_calls;
    std::vector<engine::Point> m_arrowTips;
};

// Whether the sprite shows the picture file of that name.
bool showsPicture(const engine::Sprite* sprite, const std::string& picture);

// Steps frames until the condition holds; the frame count, or -1 after the limit.
int framesUntil(const std::function<bool()>& condition, int limit = 600);

// Every picture the widgets' layouts and code name, and those of the sample
// data's creatures, skills and effects, written through `write`.
void writeWidgetPictures(const std::function<void(const std::string&, int, int)>& write);

// A battle of two sides with one hero each (object ids 1 and 2).
std::shared_ptr<Battle> twoSideBattle();
// A plain creature of 100 HP.
std::shared_ptr<Creature> makeCreature(int objectId, int side);
// A skill button read from its layout.
SkillButton* readSkillButton();

// The engine with the sample data's tables and animations, the widget
// layouts and their pictures, the widget classes registered, and a running
// scene whose layer stands for the battle screen.
class WidgetTest : public ClientEngineTest {
protected:
    WidgetTest();

    // A card read from its layout, placed on the screen layer.
    CreatureCard* addCard(const engine::Point& position);
    std::shared_ptr<Creature> creature(int objectId, int side) { return makeCreature(objectId, side); }

    engine::Layer* m_screen = nullptr;
    RecordingWidgetHost m_host;
};

// The launched application with the sample data and the build's pictures,
// its client logic in a battle of two heroes (ours, id 1, on side 1), and
// every request that reaches the embedded server recorded as a line:
// "REQ_UseSkill role skill", "REQ_CancleSkill role skill",
// "REQ_SelectTargetOk role type mode target side".
class LaunchedWidgetTest : public ::testing::Test {
protected:
    LaunchedWidgetTest();
    ~LaunchedWidgetTest() override;

    engine::Layer* m_screen = nullptr;
    RecordingWidgetHost m_host;
    std::shared_ptr<Battle> m_battle;
    std::shared_ptr<Role> m_hero;
    std::shared_ptr<Role> m_enemy;
    std::vector<std::string> m_requests;

private:
    void onRequest(GameEvent* event);
    EventCallback registration(unsigned short id);

    LaunchedApp m_launched;
};
