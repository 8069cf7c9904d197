#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "Battle/Creature.h"
#include "Model/Board/CCXYZTO.h"
#include "Model/ColourValues.h"
#include "Model/RegisteredObj.h"

class CardData;
class Equipment;
class GameEvent;
class IRoleController;
class ItemManager;
class SceneData;
class Task;

// The hero of a side and the player's persistent character: a unit with mana
// in five colours, attribute points, equipment, cards and its controllers.
// A power above 0 (the summonLevel field) replaces the growth by level and
// attributes.
class Role : public RegisteredObj<Role, Creature> {
public:
    static constexpr const char* s_objName = "Role";

    // Mana colour bits; wildcard-only lines pay into key 0.
    static constexpr int s_white = 0x1000000;
    static constexpr int s_red = 0x1;
    static constexpr int s_blue = 0x100;
    static constexpr int s_green = 0x1000;
    static constexpr int s_dark = 0x10000000;
    static constexpr int s_gray = 0x10000;
    // In mana number order 1 to 5.
    static constexpr int s_manaColours[5] = {s_white, s_red, s_blue, s_green, s_dark};

    Role();
    ~Role() override;

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
    void onNextRound() override;
    bool isRole() const override { return true; }
    void import(const TiXmlElement* element) override;
    void postEvent(const std::shared_ptr<GameEvent>& event) override;
    void die() override;
    int getDamage(int add, float mult) const override;
    int getMaxHp() const override;
    int getHpReg() const override;
    int getHealRate() const override { return m_healRate + m_mag_bk; }
    int getAp() const override;
    int getLevel() const override;
    int getBattlePoint() const;

    // The controller receives the battle's notices for the role; the role
    // records its player id.
    void setControl(IRoleController* controller);
    IRoleController* getControl() const { return m_controller; }
    // The standby computer controller for automatic play; owned by the role.
    void setBackControl(std::shared_ptr<IRoleController> controller) {
        m_backController = std::move(controller);
    }
    IRoleController* getBackControl() const { return m_backController.get(); }
    // To the controller, and to the back controller too while autoPlay is set.
    void notify(const std::shared_ptr<GameEvent>& event);

    int getLvUpExp() const;
    void lvUp();
    void addExp(int amount);
    int getAttributeLevel(int attribute) const;
    std::string getAttributeTitle(int attribute) const;
    std::string getAttributeDesc(int attribute, int extra) const;

    void changeEquipment(const std::shared_ptr<Equipment>& piece);
    void SetEquipCard(int slot, const std::shared_ptr<CardData>& card);
    void addTask(const std::shared_ptr<Task>& task) { m_tasks.push_back(task); }
    int findSceneQuest(int id) const;
    void onActiveGemEffect();
    void onRemoveGemEffect();
    void onActiveFateCardEffect();
    void onRemoveFateCardEffect();

    using Creature::attack;
    // The hero's attack, at percent of its attack value.
    void attack(int add, bool toMaster, int percent);
    void classAttackEffect();
    void leaveBattle();
    void recalculate() {}

    // Mana and board results (RoleMana.cpp).
    void resetMana();
    void initMana();
    int getMaxMana(int colour) const;
    int getCurrentMana(int colour) const;
    void useMana(int colour, int amount);
    int getEliminateOneValue(int colour) const;
    void eliminateBall(int colour, int count, int mult);
    void eliminateBall(const CCXYZTOGroups& groups);
    void combinBall(const CCXYZTOGroups& groups);
    void explorBall(const CCXYZTOGroups& groups);
    // EV_ManaChange to the battle with the current mana of the five colours.
    void broadcastMana();

    int m_exp = 0;
    int m_enegy = 0;
    int m_diamond = 0;
    int m_money = 0;
    int m_coupon = 0;
    int m_runestone = 0;
    int m_crystal = 0;
    int m_skillPoint = 0;
    int m_party = 0;
    int m_mag_w = 0;
    int m_mag_b = 0;
    int m_mag_g = 0;
    int m_mag_r = 0;
    int m_mag_bk = 0;
    ColourValues m_mana;
    ColourValues m_manaBonus;
    ActionList m_gemActions;
    ActionList m_fateActions;
    std::shared_ptr<SceneData> m_scene;
    bool m_acted = false;
    bool m_extraMoveDrawn = false;
    int m_pid = -1;
    std::map<int, std::shared_ptr<Equipment>> m_equipment;
    std::map<int, std::shared_ptr<CardData>> m_deck;
    std::map<int, std::shared_ptr<CardData>> m_spireCards;
    std::map<int, std::shared_ptr<CardData>> m_fateCards;
    std::list<std::shared_ptr<Task>> m_tasks;
    std::list<int> m_sceneQuests;
    std::shared_ptr<ItemManager> m_items;
    int m_leader = 0;
    int m_glory = -1;
    int m_demo = 0;
    bool m_livePvP = false;
    int m_levelOverride = -1;
    std::shared_ptr<Role> m_backupRole;
    std::string m_friendUid;
    int m_friendhood = 0;
    bool m_autoPlay = false;
    // Set to 0 or more by the spire screen while the player fights in the
    // spire; -1 otherwise.
    int m_spireMarker = -1;
    // The event-boss map's points, from its own and the boss report's answers.
    int m_eventPoints = 0;

private:
    int power() const { return m_summonLevel; }
    int attributeOfColour(int colour) const;
    // Runs actions of a data element's "Active" child on the role and keeps them.
    void applyActions(const TiXmlElement* active, ActionList& kept);
    void undoActions(ActionList& kept);

    IRoleController* m_controller = nullptr;
    std::shared_ptr<IRoleController> m_backController;
};
