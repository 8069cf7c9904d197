/*
 * Checks a hero's derived numbers, levelling, equipment, import and wire copy on a bare Role, then
 * its gems, cards, death and attacks inside a battle. Tests that look up rows fill the fake tables
 * first, because the role finds effects, experience steps and messages there. In battle tests
 * hero1 belongs to team 1 and hero2 to team 2, and results are read from fields, from m_recorder
 * and from a listener registered with the battle. Many tests are tables of rows run in a loop, so
 * state left by one row has to be reset before the next.
 */
#include <gtest/gtest.h>

#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/FakeClientLogic.h"
#include "Battle/Support/RecordingListener.h"
#include "Battle/Support/Records.h"
#include "Battle/Support/RoundTrip.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/Item.h"
#include "Model/SceneData.h"

namespace {

std::shared_ptr<CardData> card(int index, int star, int level = 1) {
    auto data = std::make_shared<CardData>();
    data->m_cardIndex = index;
    data->m_star = star;
    data->m_level = level;
    return data;
}

// The map goes from gem effect id to the amount this gem adds to that id.
std::shared_ptr<Item> gem(std::map<int, int> effects) {
    auto item = std::make_shared<Item>();
    item->m_itemIndex = 1001;
    item->m_gemEffects = std::move(effects);
    return item;
}
}  // namespace

// An override of 1 or more wins, even in a live duel. Without one, a live duel plays at level 50
// whatever the hero's own level, and otherwise the own level counts. Both -1 and 0 leave the own
// level in force.
TEST(RoleStatsTest, LevelPrecedence) {
    struct Row {
        int levelOverride;
        bool livePvP;
        int level, expected;
    };
    const Row rows[] = {
        {30, true, 5, 30}, {-1, true, 5, 50}, {-1, false, 5, 5}, {0, false, 5, 5}, {1, true, 5, 1}};
    for (const auto& row : rows) {
        Role role;
        role.m_levelOverride = row.levelOverride;
        role.m_livePvP = row.livePvP;
        role.m_level = row.level;
        EXPECT_EQ(role.getLevel(), row.expected)
            << "override " << row.levelOverride << " live " << row.livePvP;
    }
}

// HP grows by 24 for each level above the first and for each mag_w: 300 + 10 * 24 + 5 * 24 = 660.
// A live duel counts as level 50, giving 300 + 49 * 24 = 1476, and the expected value is 1000
// above that. In the rows without attributes or power, damage is AP * m_ad / 100, for example 296
// * 50 / 100 = 148. With power set, level and attributes no longer count, so the last row has less
// HP than the second.
TEST(RoleStatsTest, GrowthByLevelAttributesOrPower) {
    struct Row {
        const char* name;
        int level, magW, magR, power;
        bool livePvP;
        int maxHp, ap, damage;
    };
    const Row rows[] = {
        {"new hero", 1, 0, 0, 0, false, 300, 100, 50},
        {"level and attributes", 11, 5, 5, 0, false, 660, 180, 80},
        {"live duel", 1, 0, 0, 0, true, 2476, 296, 148},
        {"power replaces growth", 11, 5, 5, 6, false, 600, 200, 110},
    };
    for (const auto& row : rows) {
        Role role;
        role.m_ad = 50;
        role.m_level = row.level;
        role.m_mag_w = row.magW;
        role.m_mag_r = row.magR;
        role.m_summonLevel = row.power;
        role.m_livePvP = row.livePvP;
        EXPECT_EQ(role.getMaxHp(), row.maxHp) << row.name;
        EXPECT_EQ(role.getAp(), row.ap) << row.name;
        EXPECT_EQ(role.getDamage(0, 1.0f), row.damage) << row.name;
    }
}

TEST(RoleStatsTest, RegenerationHealRateAndBattlePoint) {
    Role role;
    role.m_mag_bk = 10;
    role.m_hpReg = 3;
    // mag_bk gives one point of regeneration per 5, so 10 adds 2, and one percent of healing per
    // point.
    EXPECT_EQ(role.getHpReg(), 3 + 2);
    EXPECT_EQ(role.getHealRate(), 110);
    role.m_mag_w = 1;
    role.m_mag_r = 2;
    role.m_mag_b = 3;
    role.m_mag_g = 4;
    role.m_mag_bk = 5;
    role.m_level = 10;
    role.m_equipment[0] = piece(0, 2, 3);
    role.SetEquipCard(0, card(1201, 2, 5));
    role.SetEquipCard(4, card(1202, 5, 50));
    EXPECT_EQ(role.getBattlePoint(), 1820 + 440 + 300);
    // The piece, the cards and the attributes are all still in place, yet the result drops from
    // 2560 to 1600: power replaces the sum and is not added to it.
    role.m_summonLevel = 7;
    EXPECT_EQ(role.getBattlePoint(), 1600);
}

// The steps cost 100 + 200 + 300 = 600, so 650 experience leaves 50 at level 4. Each level brings
// 5 skill points, but the whole climb sends a single event that carries the number of levels.
TEST(RoleExperienceTest, ThreeLevelsAtOnceNotifyOnce) {
    ScopedTables tables;
    FakeClientLogic logic;
    tables->setLevelUpExp(1, 100);
    tables->setLevelUpExp(2, 200);
    tables->setLevelUpExp(3, 300);
    Role role;
    role.addExp(650);
    EXPECT_EQ(role.m_level, 4);
    EXPECT_EQ(role.m_exp, 50);
    EXPECT_EQ(role.m_skillPoint, 15);
    EXPECT_EQ(role.m_enegy, 60);
    ASSERT_EQ(logic.m_local.size(), 1u);
    auto levelUp = std::dynamic_pointer_cast<EV_UserLevelUp>(logic.m_local[0]);
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(levelUp->levels, 3);
    EXPECT_EQ(logic.m_levelsGained, 3);

    // No experience row was set for level 4, so the new 500 simply joins the 50 already there.
    role.addExp(500);  // the last level: experience kept, no level
    EXPECT_EQ(role.m_level, 4);
    EXPECT_EQ(role.m_exp, 550);
    EXPECT_EQ(logic.m_local.size(), 1u);
    // The value is back to 0, so it tells the gain of the latest addExp and not a running total.
    EXPECT_EQ(logic.m_levelsGained, 0);
}

// The second argument of getAttributeDesc is added to the current level before the bonuses are
// worked out: mag_b 7 + 3 = 10 gives MaxMP 10/5 = 2. A title or description with no message set
// falls back to its key, and a number outside the attributes gives an empty text or level 0.
TEST(RoleAttributeTest, TitlesLevelsAndDescriptions) {
    ScopedTables tables;
    tables->setMessage("Blue Magic", "Blue");
    tables->setMessage("Blue Magic Desc", "Mana");
    Role role;
    role.m_mag_b = 7;
    role.m_mag_bk = 10;
    EXPECT_EQ(role.getAttributeLevel(3), 7);
    EXPECT_EQ(role.getAttributeLevel(6), 0);
    EXPECT_EQ(role.getAttributeTitle(3), "Blue");
    EXPECT_EQ(role.getAttributeTitle(1), "Write Magic");
    EXPECT_EQ(role.getAttributeTitle(0), "");
    EXPECT_EQ(role.getAttributeDesc(3, 3), "Mana\r\nMaxMP+2\r\nMPGain+10%\r\n");
    EXPECT_EQ(role.getAttributeDesc(1, 2), "Write Magic Desc\r\nHP+48\r\nAttack+0\r\n");
    EXPECT_EQ(role.getAttributeDesc(4, 5), "Green Magic Desc\r\nBattlePoint+200\r\nAgiAction+2%\r\n");
    EXPECT_EQ(role.getAttributeDesc(5, 0), "Dark Magic Desc\r\nHPReg+2\r\nHealTakeRate+10%\r\n");
    EXPECT_EQ(role.getAttributeDesc(9, 1), "");
}

// The second piece has the same part as the first, so the first one's 60 is taken off before 100
// goes on; adding both would show 160. A null piece is ignored and what is worn stays on.
TEST(RoleEquipmentTest, ChangingAPieceOfTheSamePartSwapsTheBonus) {
    Role role;
    role.m_ad = 50;
    role.changeEquipment(piece(0, 3, 2));
    EXPECT_EQ(role.m_attackAdd, 60);
    role.changeEquipment(piece(0, 1, 3));
    EXPECT_EQ(role.m_attackAdd, 100);
    role.changeEquipment(nullptr);
    EXPECT_EQ(role.m_equipment.size(), 1u);
}

// Only the first four of the five cards are taken, into slots 0 to 3. The rank attribute is
// present in the element but m_rank stays 0.
TEST(RoleImportTest, ReadsDemoAndUpToFourDeckCards) {
    ScopedTables tables;
    auto doc = FakeTables::parse(R"(<role id="101" m_name="Boss" hp="900" rank="5" ad="70" demo="1">
        <EquipCards><c id="1"/><c id="2"/><c id="3"/><c id="4"/><c id="5"/></EquipCards></role>)");
    // The second import reads what the element gave the first.
    std::vector<std::shared_ptr<CardData>> firstCards;
    for (int copy = 0; copy < 2; ++copy) {
        Role role;
        role.import(doc->RootElement());
        EXPECT_EQ(role.m_creatureId, 101);
        EXPECT_EQ(role.m_baseHp, 900);
        EXPECT_EQ(role.m_rank, 0);
        EXPECT_EQ(role.m_demo, 1);
        ASSERT_EQ(role.m_deck.size(), 4u);
        EXPECT_EQ(role.m_deck.at(3)->m_cardIndex, 4);
        EXPECT_EQ(role.m_deck.at(0)->m_slot, -1);
        // Inside this loop the name card is the deck entry and hides the helper function above.
        for (const auto& [slot, card] : role.m_deck) {
            for (const auto& earlier : firstCards) EXPECT_NE(card, earlier) << "each role owns its cards";
            // Keeping the pointers holds the first role's cards alive after that role is gone.
            // Otherwise a new card could be given a freed address and look like the same one.
            if (copy == 0) firstCards.push_back(card);
        }
    }
}

// Values differ from field to field so that two swapped fields would show. The backup role travels
// nested inside the role and has no backup of its own, which ends the nesting.
TEST(RoleWireTest, RoundTripWithBackupRoleAndEquipment) {
    ScopedTables tables;
    auto role = std::make_shared<Role>();
    role->m_objectId = 3;
    role->m_ad = 50;
    role->m_pid = 17;
    role->m_exp = 40;
    role->m_skillPoint = 2;
    role->m_party = 3;
    role->m_mag_w = 1;
    role->m_mag_b = 2;
    role->m_mag_g = 3;
    role->m_mag_r = 4;
    role->m_mag_bk = 5;
    role->m_mana[Role::s_red] = 7;
    role->m_manaBonus[Role::s_blue] = 9;
    role->changeEquipment(piece(0, 3, 2));
    role->changeEquipment(piece(1, 2, 1));
    // A low value is sent on purpose: full HP on the copy can then only come from the reading side
    // putting the pieces on again.
    role->m_hp = 10;
    role->SetEquipCard(1, card(1201, 3, 12));
    role->m_demo = 1;
    role->m_livePvP = true;
    role->m_levelOverride = 20;
    role->m_spireCards[5] = card(1301, 2);
    role->m_fateCards[0] = card(1401, 4);
    role->m_friendhood = 35;
    role->m_friendUid = "friend-9";
    role->m_backupRole = std::make_shared<Role>();
    role->m_backupRole->m_name = "Ally";
    role->m_backupRole->m_pid = 44;

    auto copy = roundTrip(role);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), "Role");
    EXPECT_EQ(copy->m_objectId, 3);
    EXPECT_EQ(copy->m_pid, 17);
    EXPECT_EQ(copy->m_exp, 40);
    EXPECT_EQ(copy->m_skillPoint, 2);
    EXPECT_EQ(copy->m_party, 3);
    EXPECT_EQ(copy->m_mag_w + copy->m_mag_b + copy->m_mag_g + copy->m_mag_r + copy->m_mag_bk, 15);
    // The sum above would still be 15 if two attributes changed places, so one of them is checked
    // alone.
    EXPECT_EQ(copy->m_mag_r, 4);
    EXPECT_EQ(copy->m_mana, role->m_mana);
    EXPECT_EQ(copy->m_manaBonus, role->m_manaBonus);
    EXPECT_EQ(copy->m_attackAdd, 60);  // re-applied pieces leave the bonuses as read
    EXPECT_EQ(copy->m_maxHpAdd, role->m_maxHpAdd);
    EXPECT_EQ(copy->m_hp, copy->getMaxHp());  // the max-HP piece refills
    ASSERT_EQ(copy->m_equipment.size(), 2u);
    EXPECT_EQ(copy->m_equipment.at(0)->m_level, 3);
    EXPECT_EQ(copy->m_deck.at(1)->m_cardIndex, 1201);
    EXPECT_EQ(copy->m_demo, 1);
    EXPECT_TRUE(copy->m_livePvP);
    EXPECT_EQ(copy->m_levelOverride, 20);
    EXPECT_EQ(copy->m_spireCards.at(5)->m_cardIndex, 1301);
    EXPECT_EQ(copy->m_fateCards.at(0)->m_star, 4);
    EXPECT_EQ(copy->m_friendhood, 35);
    EXPECT_EQ(copy->m_friendUid, "friend-9");
    ASSERT_TRUE(copy->m_backupRole);
    EXPECT_EQ(copy->m_backupRole->m_name, "Ally");
    EXPECT_EQ(copy->m_backupRole->m_pid, 44);
    EXPECT_FALSE(copy->m_backupRole->m_backupRole);
}

// Adds a listener to the fixture's battle. It hears what the battle hands to its event handlers,
// while m_recorder keeps the notices; a death reaches the two with different events. As a member,
// m_listener is already built when the constructor body registers it.
class RoleBattleTest : public BattleFixture {
protected:
    RoleBattleTest() { m_battle->registEventHandle(&m_listener); }
    RecordingListener m_listener;
};

// Both gems carry effect 5, so their amounts add up to 10 + 15 = 25. That reaches the level at 20
// but not the one at 30, and only the highest level reached applies: the result is 2, not 1 + 2.
// Activation also refills HP, and removal undoes the property and empties m_gemActions.
TEST_F(RoleBattleTest, GemEffectsSumPerIdAndPickTheReachedLevel) {
    m_tables->addGemEffect(R"(<gem id="5"><levels>
        <level attr="10"><Active><AddProperty name="m_hpReg" value="1"/></Active></level>
        <level attr="20"><Active><AddProperty name="m_hpReg" value="2"/></Active></level>
        <level attr="30"><Active><AddProperty name="m_hpReg" value="3"/></Active></level></levels></gem>)");
    auto sword = piece(0, 1, 1);
    sword->insertGem(gem({{5, 10}}), 1);
    sword->insertGem(gem({{5, 15}}), 2);
    m_hero1->m_equipment[0] = sword;
    m_hero1->m_hp = 5;
    m_hero1->onActiveGemEffect();
    EXPECT_EQ(m_hero1->m_hpReg, 2);
    EXPECT_EQ(m_hero1->m_hp, m_hero1->getMaxHp());
    m_hero1->onRemoveGemEffect();
    EXPECT_EQ(m_hero1->m_hpReg, 0);
    EXPECT_TRUE(m_hero1->m_gemActions.empty());
}

// No gem row with id 9 exists, so the pass stops before the refill that normally closes it and HP
// stays at 5.
TEST_F(RoleBattleTest, MissingGemEffectRowEndsThePass) {
    auto sword = piece(0, 1, 1);
    sword->insertGem(gem({{9, 10}}), 1);
    m_hero1->m_equipment[0] = sword;
    m_hero1->m_hp = 5;
    m_hero1->onActiveGemEffect();
    EXPECT_EQ(m_hero1->m_hp, 5);
}

// The four values 10, 20, 40 and 80 give a different total for every combination, so the sum tells
// which lines held: 90 is the first plus the last. The card for the first line sits in
// m_fateCards, not in the deck, and a line without conditions does not hold. Activation also
// refills the HP of the hero's creatures.
TEST_F(RoleBattleTest, FateLineHoldsWhenEveryCardIsOwned) {
    m_tables->addFateEffect(R"(<fate id="1201"><lines>
        <line><conditions><condition cardIndex="1301"/></conditions><Active><AddProperty name="m_apAdd" value="10"/></Active></line>
        <line><conditions><condition cardIndex="1401"/><condition cardIndex="1501"/></conditions>
            <Active><AddProperty name="m_apAdd" value="20"/></Active></line>
        <line><conditions/><Active><AddProperty name="m_apAdd" value="40"/></Active></line>
        <line><conditions><condition cardIndex="1401"/></conditions><Active><AddProperty name="m_apAdd" value="80"/></Active></line>
        </lines></fate>)");
    m_hero1->SetEquipCard(0, card(1201, 1));
    m_hero1->SetEquipCard(1, card(1401, 5));
    m_hero1->SetEquipCard(2, card(1501, 3));
    m_hero1->m_fateCards[0] = card(1301, 1);
    auto creature = place(1, 0, 10, 100);
    creature->m_hp = 1;
    m_hero1->onActiveFateCardEffect();
    EXPECT_EQ(m_hero1->m_apAdd, 90);
    EXPECT_EQ(creature->m_hp, 100);
    m_hero1->onRemoveFateCardEffect();
    EXPECT_EQ(m_hero1->m_apAdd, 0);
}

TEST_F(RoleBattleTest, DeathWithoutBackupEndsTheSide) {
    m_hero1->m_hp = 0;
    m_hero1->die();
    // The second call must change nothing: m_dead is already set, so each death event is still
    // counted once.
    m_hero1->die();
    EXPECT_TRUE(m_hero1->m_dead);
    EXPECT_EQ(m_recorder.all<EV_RoleDie>().size(), 1u);
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u);
    ASSERT_EQ(m_listener.all<EV_RoleDie>().size(), 1u);
    EXPECT_EQ(m_listener.all<EV_RoleDie>()[0]->roleId, m_hero1->m_objectId);
}

// With a backup role no death is announced; the friend is called instead, and the listener gets
// EV_FriendBackup before EV_FriendBackupSommon. The team receives effects 47, 48 and 49, which
// need rows in the tables beforehand. Effect 48 has 2 stacks, which fits one per 10 friendhood: 25
// / 10 = 2. The hero's creatures are healed to full.
TEST_F(RoleBattleTest, DeathWithBackupCallsTheFriend) {
    for (int id : {47, 48, 49}) m_tables->addPlainEffect(id, -1, 10, 1);
    m_hero1->m_backupRole = std::make_shared<Role>();
    m_hero1->m_backupRole->m_objectId = 9;
    m_hero1->m_backupRole->m_pid = 21;
    m_hero1->m_friendhood = 25;
    auto creature = place(1, 0);
    creature->m_hp = 3;
    m_hero1->die();
    EXPECT_FALSE(m_recorder.last<EV_RoleDie>());
    EXPECT_FALSE(m_recorder.last<EV_CreatureDie>());
    auto told = m_recorder.last<EV_FriendBackup>();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->fallenRoleId, m_hero1->m_objectId);
    EXPECT_EQ(told->backupRoleId, 9);
    EXPECT_EQ(told->backupPlayerId, 21);
    ASSERT_EQ(m_listener.m_events.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<EV_FriendBackup>(m_listener.m_events[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<EV_FriendBackupSommon>(m_listener.m_events[1]));
    auto& effects = m_battle->getTeam(1)->m_teamEffects;
    ASSERT_TRUE(effects.count(47) && effects.count(49) && effects.count(48));
    EXPECT_EQ(effects.at(48)->m_stacks, 2);
    EXPECT_EQ(creature->m_hp, creature->getMaxHp());
}

// HP of -20 ends at 16, so resting does not count up from the negative value. Mana has to reach 0
// under key 0 as well as under the colours.
TEST_F(RoleBattleTest, LeavingTheBattleClearsEffectsAndManaAndRestsHp) {
    m_tables->addPlainEffect(60);
    m_hero1->addEffect(60, m_hero1.get(), nullptr);
    m_hero1->m_mana[Role::s_red] = 5;
    m_hero1->m_mana[0] = 2;
    m_hero1->m_hp = -20;
    m_hero1->m_mag_bk = 3;
    m_hero1->leaveBattle();
    EXPECT_TRUE(m_hero1->m_effects.empty());
    for (const auto& [colour, amount] : m_hero1->m_mana) EXPECT_EQ(amount, 0) << colour;
    EXPECT_EQ(m_hero1->m_hp, 16);
}

// Gray stones attack instead of paying mana. The damage of 30 is scaled by 33, 66, 100 and 150
// percent and cut to whole numbers: 9.9 becomes 9 and 19.8 becomes 19.
TEST_F(RoleBattleTest, GrayAttackPercentByLineLength) {
    m_hero1->m_ad = 30;
    struct Row {
        int stones, damage;
    };
    for (const Row& row : {Row{1, 9}, Row{2, 19}, Row{3, 30}, Row{4, 45}}) {
        engine::ScriptedRandom draws{99};
        // Each row starts with fresh HP, a cleared death flag and an empty recorder, so that
        // damage and the last event belong to that row alone.
        m_hero2->m_hp = 1000;
        m_hero2->m_dead = false;
        m_recorder.clear();
        m_hero1->eliminateBall(Role::s_gray, row.stones, 0);
        EXPECT_EQ(m_hero2->m_hp, 1000 - row.damage) << row.stones << " stones";
        auto eliminate = m_recorder.last<EV_Eliminate>();
        ASSERT_TRUE(eliminate);
        EXPECT_EQ(eliminate->mana, 0);
        EXPECT_EQ(eliminate->count, row.stones);
        EXPECT_EQ(m_hero1->getCurrentMana(Role::s_gray), 0);
    }
}

// Only the attack at 100 percent brings the class effect; one at 66 percent does not. For party 3
// it lands on the attacker itself.
TEST_F(RoleBattleTest, FullAttackOnTheMasterTriggersTheClassEffect) {
    m_tables->addPlainEffect(300);
    m_hero1->m_ad = 30;
    m_hero1->m_party = 3;
    m_hero1->attack(0, true, 66);
    EXPECT_FALSE(m_hero1->findEffect(300));
    m_hero1->attack(0, true, 100);
    EXPECT_TRUE(m_hero1->findEffect(300));
}

// Party 1 puts its effect on its own team, party 2 on the enemy team, and party 5 one on each. The
// four ids have rows from the start, so a missing effect is the party's doing and not the table's.
TEST_F(RoleBattleTest, ClassEffectsByParty) {
    for (int id : {100, 200, 500, 5001}) m_tables->addPlainEffect(id);
    struct Row {
        int party;
        bool own100, enemy200, own500, enemy5001;
    };
    const Row rows[] = {
        {1, true, false, false, false}, {2, false, true, false, false}, {5, false, false, true, true}};
    for (const auto& row : rows) {
        // Without clearing both teams, effects from an earlier party would still be found in later
        // rows.
        m_battle->getTeam(1)->m_teamEffects.clear();
        m_battle->getTeam(2)->m_teamEffects.clear();
        m_hero1->m_party = row.party;
        m_hero1->classAttackEffect();
        EXPECT_EQ(m_battle->getTeam(1)->m_teamEffects.count(100) > 0, row.own100) << row.party;
        EXPECT_EQ(m_battle->getTeam(2)->m_teamEffects.count(200) > 0, row.enemy200) << row.party;
        EXPECT_EQ(m_battle->getTeam(1)->m_teamEffects.count(500) > 0, row.own500) << row.party;
        EXPECT_EQ(m_battle->getTeam(2)->m_teamEffects.count(5001) > 0, row.enemy5001) << row.party;
    }
}

// The blow of 100 loses 30 to the first creature and 50 to the second, and the remaining 20 takes
// the master from 500 to 480. The empty place between the creatures does not stop it.
TEST_F(RoleBattleTest, TrampleCarriesOverflowThroughCreatures) {
    m_hero1->m_ad = 100;
    m_hero1->m_tramp = 1;
    auto first = place(2, 0, 1, 30);
    auto second = place(2, 2, 1, 50);
    m_hero2->m_hp = 500;
    m_hero1->attack(0, false, 100);
    EXPECT_LE(first->m_hp, 0);
    EXPECT_LE(second->m_hp, 0);
    EXPECT_EQ(m_hero2->m_hp, 480);
}

TEST_F(RoleBattleTest, TrampleWithoutEnemyCreaturesHitsTheMasterOnce) {
    m_hero1->m_ad = 40;
    m_hero1->m_tramp = 1;
    m_hero2->m_hp = 500;
    m_hero1->attack(0, false, 100);
    EXPECT_EQ(m_hero2->m_hp, 460);
    EXPECT_EQ(m_recorder.all<EV_Attack>().size(), 1u);
}

// The blow of 100 leaves 98 beyond the 2 HP of the front creature, enough to kill the one behind
// and reach the master. Because the front creature still stands, none of that is passed on, and a
// single EV_Attack is posted.
TEST_F(RoleBattleTest, TrampleStopsAtACreatureThatOutlivesItsBlow) {
    // Taking no loss, the creature would leave an overflow of the blow minus
    // its HP after every hit; the overflow is not turned on it again.
    struct Row {
        const char* name;
        int ad, takeRate, reborn;
    };
    const Row rows[] = {
        {"takes no loss", 100, 0, 0},
        {"comes back to life", 100, 100, 1},
    };
    for (const auto& row : rows) {
        m_hero1->m_ad = row.ad;
        m_hero1->m_tramp = 1;
        auto sturdy = place(2, 0, 1, 2);
        auto behind = place(2, 1, 1, 50);
        sturdy->m_damage_take_rate = row.takeRate;
        sturdy->m_reborn = row.reborn;
        m_hero2->m_hp = 500;
        m_recorder.clear();
        m_hero1->attack(0, false, 100);
        EXPECT_EQ(m_recorder.all<EV_Attack>().size(), 1u) << row.name;
        EXPECT_FALSE(sturdy->isDie()) << row.name;
        EXPECT_EQ(behind->m_hp, 50) << row.name;
        EXPECT_EQ(m_hero2->m_hp, 500) << row.name;
        // The next row puts its creatures in the same places, so these have to go first.
        m_battle->getTeam(2)->m_creatures.clear();
    }
}

// m_lifeDraw is a percentage of the blow: 50 percent of 40 takes HP from 100 to 120.
TEST_F(RoleBattleTest, LifeDrawHealsBeforeEachBlow) {
    m_hero1->m_ad = 40;
    m_hero1->m_lifeDraw = 50;
    m_hero1->m_hp = 100;
    m_hero1->attack(0, true, 100);
    EXPECT_EQ(m_hero1->m_hp, 120);
}

// The first notice has neither scene nor battle and goes nowhere, the second reaches the scene,
// and the third stays away from it because the role has joined a battle by then.
TEST(RoleNoticeTest, OutsideABattleNoticesGoToTheSceneMap) {
    struct RecordingScene : SceneData {
        void postEvent(const std::shared_ptr<GameEvent>& event) override { m_events.push_back(event); }
        std::vector<std::shared_ptr<GameEvent>> m_events;
    };
    auto scene = std::make_shared<RecordingScene>();
    Role role;
    role.postEvent(EV_RoleDie::create());
    role.m_scene = scene;
    role.postEvent(EV_RoleDie::create());
    EXPECT_EQ(scene->m_events.size(), 1u);
    Battle battle;
    // The role lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // battle is declared after the role and is therefore destroyed before it.
    battle.addRole(1, std::shared_ptr<Role>(&role, [](Role*) {}), false);
    role.postEvent(EV_RoleDie::create());
    EXPECT_EQ(scene->m_events.size(), 1u);
}
