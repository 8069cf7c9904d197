/*
 * Checks the lookup tables that GameRes builds from its XML files. A test writes small documents
 * to the bundle or cache, calls loadRes and then asks the resFind functions for records, mostly
 * identified by their name attribute. The cases cover the key attributes of the files, the rules
 * for missing, repeated, malformed or oversized keys, and what happens to the tables when a
 * document is refused or loaded again. The returned elements belong to documents held by GameRes,
 * so they are looked up afresh after a reload.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Model/GameRes.h"
#include "ResTestFolder.h"
#include "SmallStack.h"
#include "platform/base/Log.h"

namespace {

// Maps both a null element and a missing name to the empty string, so a failed lookup shows as a
// text mismatch instead of crashing the test.
std::string idOf(const TiXmlElement* e) {
    const char* name = e ? e->Attribute("name") : nullptr;
    return name ? name : "";
}

TEST(GameResTables, EveryFileIsIndexedUnderItsOwnKey) {
    struct Row {
        const char* file;
        const char* record;  // one record carrying the file's key attribute(s) and name="hit"
        // A function rather than a stored result, because the rows are built before loadRes and
        // the lookup must run after it.
        std::function<TiXmlElement*()> lookup;
    };
    const Row rows[] = {
        {"creature.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindCreatureData(7); }},
        {"role.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindRoleData(7); }},
        {"skill.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindSkillData(7); }},
        {"effect.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindEffectData(7); }},
        {"skillLearn.xml", R"(<r magic="7" name="hit"/>)", [] { return GameRes::resFindSkillLearn(7, 0); }},
        {"quest.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindQuest(7); }},
        {"tutorial.xml", R"(<r step="7" page="2" name="hit"/>)",
         [] { return GameRes::resFindTutorialData(7, 2); }},
        {"randomCard.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindRandomCardData(7); }},
        {"item.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindItemData(7); }},
        {"levelMinRank.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindLevelMinRankData(7); }},
        {"equipment.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindEquipmentData(7); }},
        {"dayly.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindDaylyData(7); }},
        {"gemEffect.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindGemEffectData(7); }},
        {"product.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindProductData(7); }},
        {"glory.xml", R"(<r name="hit"/>)",
         [] { return GameRes::getGloryDoc().RootElement()->FirstChildElement(); }},
        {"levels.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindLevelsData(7); }},
        {"activity.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindActivity(7); }},
        {"loadingTips.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindLoadingTips(7); }},
        {"evolve.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindEvolve(7); }},
        {"vip.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindVip(7); }},
        {"animations.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindAnimations(7); }},
        {"fateEffect.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindFateEffect(7); }},
        {"questScore.xml", R"(<r id="7" name="hit"/>)", [] { return GameRes::resFindQuestScore(7); }},
        {"awake.xml", R"(<r creatureId="7" awakeLv="2" name="hit"/>)",
         [] { return GameRes::resFindAwake(7, 2); }},
        {"GuildBattleScene.xml", R"(<r index="7" name="hit"/>)",
         [] { return GameRes::resFindGBSceneData(7); }},
        {"activityPage.xml", R"(<r index="7" name="hit"/>)", [] { return GameRes::resFindActivePage(7); }},
    };
    ResTestFolder folder;
    for (const Row& row : rows) folder.writeBundle(row.file, std::string("<root>") + row.record + "</root>");
    // These three have their own checks because their lookups return a number or a text instead of
    // an element.
    folder.writeBundle("levelUp.xml", R"(<root><r lv="7" exp="70"/></root>)");
    folder.writeBundle("WeaponLevelUp.xml", R"(<root><r lv="7" gold="700"/></root>)");
    folder.writeBundle("uimessage.xml", R"(<root><m key="seven">Seven</m></root>)");

    GameRes::loadRes(false);

    // The key differs by file: id for most, magic plus a row number for skillLearn.xml, step and
    // page for the tutorial, creatureId and awakeLv for awake.xml, and index for two others.
    // glory.xml has no key and is read through its document.
    for (const Row& row : rows) EXPECT_EQ(idOf(row.lookup()), "hit") << row.file;
    EXPECT_EQ(GameRes::resFindLevelUpExp(7), 70);
    EXPECT_EQ(GameRes::resFindUpgradeCost(7), 700);
    EXPECT_EQ(GameRes::resGetUIMessage("seven"), "Seven");
    // No file written above holds a record for this lookup, so it answers null.
    EXPECT_EQ(GameRes::resFindShopItemChange(7), nullptr);
}

TEST(GameResTables, UIMessageFallsBackToTheKeyOnlyWhenAsked) {
    ResTestFolder folder;
    folder.writeBundle("uimessage.xml", R"(<root>
        <message key="Hello">Hello there</message>
        <message key="Empty"></message>
        <message>no key</message>
    </root>)");
    GameRes::loadRes(false);

    // The fallback depends on whether the key exists, not on whether its text is empty: Empty is
    // in the table, so it gives an empty text even with fallback on, while Missing gives its own
    // key.
    struct Row {
        const char* key;
        bool fallback;
        const char* expected;
    };
    const Row rows[] = {
        {"Hello", true, "Hello there"},
        {"Hello", false, "Hello there"},
        {"Missing", true, "Missing"},
        {"Missing", false, ""},
        {"Empty", true, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GameRes::resGetUIMessage(row.key, row.fallback), row.expected)
            << row.key << " fallback " << row.fallback;
    }
    EXPECT_EQ(GameRes::s_uimessages.size(), 2u) << "the message without a key is skipped";
}

TEST(GameResTables, LevelUpExperienceIsMinusOnePastTheLastLevel) {
    ResTestFolder folder;
    folder.writeBundle("levelUp.xml", R"(<root><l lv="1" exp="100"/><l lv="2" exp="250"/></root>)");
    folder.writeBundle("WeaponLevelUp.xml", R"(<root><l lv="1" gold="40"/></root>)");
    GameRes::loadRes(false);

    EXPECT_EQ(GameRes::resFindLevelUpExp(1), 100);
    EXPECT_EQ(GameRes::resFindLevelUpExp(2), 250);
    // Experience for an unknown level is -1, whereas the upgrade cost below is 0, so callers
    // cannot use one test for both.
    EXPECT_EQ(GameRes::resFindLevelUpExp(3), -1);
    EXPECT_EQ(GameRes::resFindUpgradeCost(1), 40);
    EXPECT_EQ(GameRes::resFindUpgradeCost(2), 0);
}

TEST(GameResTables, SkillLearnRowsOfOneMagicComeInFileOrder) {
    ResTestFolder folder;
    folder.writeBundle("skillLearn.xml", R"(<root>
        <s magic="3" name="first"/><s magic="1" name="other"/><s magic="3" name="second"/>
    </root>)");
    GameRes::loadRes(false);

    // The second argument counts the rows of that magic alone, from 0: the row of magic 1 standing
    // between them does not shift second away from position 1. Positions outside the range,
    // negative ones included, give null.
    EXPECT_EQ(idOf(GameRes::resFindSkillLearn(3, 0)), "first");
    EXPECT_EQ(idOf(GameRes::resFindSkillLearn(3, 1)), "second");
    EXPECT_EQ(GameRes::resFindSkillLearn(3, 2), nullptr);
    EXPECT_EQ(GameRes::resFindSkillLearn(3, -1), nullptr);
    EXPECT_EQ(GameRes::resFindSkillLearn(2, 0), nullptr);
}

TEST(GameResTables, MissingKeysTakeTheLastKeyAndLaterRecordsReplaceEarlierOnes) {
    ResTestFolder folder;
    // The last key starts at 0, so orphan lands there. The record after five has no id, takes 5
    // and replaces five; of the two records with id 7 the later stays.
    folder.writeBundle("creature.xml", R"(<root>
        <c name="orphan"/>
        <c id="5" name="five"/><c name="after five"/>
        <c id="7" name="seven"/><!-- comments are not records --><c id="7" name="seven again"/>
    </root>)");
    // The two keys are carried over separately: the second record takes creatureId 4 from the
    // first, and the third takes awakeLv 2 from the second.
    folder.writeBundle("awake.xml", R"(<root>
        <a creatureId="4" awakeLv="1" name="4-1"/><a awakeLv="2" name="4-2"/><a creatureId="6" name="6-2"/>
    </root>)");
    GameRes::loadRes(false);

    EXPECT_EQ(idOf(GameRes::resFindCreatureData(0)), "orphan");
    EXPECT_EQ(idOf(GameRes::resFindCreatureData(5)), "after five");
    EXPECT_EQ(idOf(GameRes::resFindCreatureData(7)), "seven again");
    // Five records end up under three keys: 0, 5 and 7.
    EXPECT_EQ(GameRes::s_creatureRes.size(), 3u);
    EXPECT_EQ(idOf(GameRes::resFindAwake(4, 2)), "4-2");
    EXPECT_EQ(idOf(GameRes::resFindAwake(6, 2)), "6-2");
    EXPECT_EQ(GameRes::resFindAwake(6, 1), nullptr);
}

TEST(GameResTables, QuestsByOpenLevelComeInAscendingIdOrder) {
    ResTestFolder folder;
    // Level 10101 has ids 30, 10 and 25 in file order. Quest 40 follows one with level 10102 but
    // has no openLevel itself; it is found under 0, so this attribute is not carried over as keys
    // are.
    folder.writeBundle("quest.xml", R"(<root>
        <q id="30" openLevel="10101" name="30"/><q id="10" openLevel="10101" name="10"/>
        <q id="20" openLevel="10102" name="20"/><q id="40" name="40"/><q id="25" openLevel="10101" name="25"/>
    </root>)");
    GameRes::loadRes(false);

    auto names = [](int level) {
        std::vector<std::string> found;
        for (TiXmlElement* e : GameRes::resFindQuestByOpenLevel(level)) found.push_back(idOf(e));
        return found;
    };
    EXPECT_EQ(names(10101), (std::vector<std::string>{"10", "25", "30"}));
    EXPECT_EQ(names(0), (std::vector<std::string>{"40"}));
    EXPECT_TRUE(names(10103).empty());
}

TEST(GameResTables, MalformedOrRefusedFilesGiveEmptyTables) {
    std::string deep = "<root>";
    // 40,000 elements opened and not closed: code that recursed once per level would run out of
    // the small stack used below.
    for (int i = 0; i < 40000; ++i) deep += "<c id=\"1\">";
    // The other texts are an empty file, plain words, a cut-off tag, a wrong closing tag, a text
    // ending inside a UTF-8 sequence, and an overlong UTF-8 encoding. Two of them hold a complete
    // record before the fault, and that record must not survive either.
    const std::string texts[] = {
        "",
        "not xml at all",
        R"(<root><c id="1" name="one"/><c id="2")",
        R"(<root><c id="1" name="one"/></other>)",
        deep,
        "<?xml><e>\xF3",
        "<root><c id=\"1\" name=\"\xC0\x80\"/></root>",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("text: " + text.substr(0, 40));
        ResTestFolder folder;
        // The bundle has a good record with id 1, so finding nothing below shows that a bad cached
        // copy is not replaced by the bundled one.
        folder.writeBundle("skill.xml", R"(<root><c id="1" name="bundled"/></root>)");
        folder.writeCache("skill.xml", text);
        engine::LogCapture log;

        // The folder and the log capture are set up first; the load alone runs on the small stack.
        runOnSmallStack([] { GameRes::loadRes(false); });

        EXPECT_EQ(GameRes::resFindSkillData(1), nullptr);
        EXPECT_TRUE(GameRes::s_skillRes.empty());
        EXPECT_EQ(folder.readCache("skill.xml"), text) << "a bad cached copy waits for a download";
        // An empty file is not reported: it is the normal placeholder for a file the bundle lacks.
        // The other texts must log the message.
        EXPECT_EQ(log.contains("GameRes: skill.xml is not well-formed"), !text.empty());
    }
}

TEST(GameResTables, NumbersOutsideTheIntRangeAreClampedAndOtherTextKeepsTheLastKey) {
    ResTestFolder folder;
    // The first two ids exceed the int range and end at its limits. The blank and the letters
    // around 12 are ignored, giving key 12; abc has no number, so that record keeps 12 and
    // replaces twelve.
    folder.writeBundle("creature.xml", R"(<root>
        <c id="99999999999" name="huge"/><c id="-99999999999" name="tiny"/>
        <c id=" 12abc" name="twelve"/><c id="abc" name="after twelve"/>
    </root>)");
    folder.writeBundle("levelUp.xml", R"(<root><l lv="1" exp="99999999999"/><l lv="2" exp="-5e9"/></root>)");
    GameRes::loadRes(false);

    EXPECT_EQ(idOf(GameRes::resFindCreatureData(INT_MAX)), "huge");
    EXPECT_EQ(idOf(GameRes::resFindCreatureData(INT_MIN)), "tiny");
    EXPECT_EQ(idOf(GameRes::resFindCreatureData(12)), "after twelve");
    // Clamping applies to the exp values as well as to keys.
    EXPECT_EQ(GameRes::resFindLevelUpExp(1), INT_MAX);
    EXPECT_EQ(GameRes::resFindLevelUpExp(2), -5) << "the leading number, as TinyXML reads it";
}

TEST(GameResTables, ReloadRebuildsEveryIndexFromTheNewDocuments) {
    ResTestFolder folder;
    folder.writeBundle("role.xml", R"(<root><r id="1" name="old"/><r id="2" name="gone"/></root>)");
    folder.writeBundle("skillLearn.xml", R"(<root><s magic="1" name="old"/></root>)");
    GameRes::loadRes(false);
    ASSERT_EQ(idOf(GameRes::resFindRoleData(2)), "gone");

    // Written to the cache, not the bundle, because the first load left cached copies that take
    // precedence.
    folder.writeCache("role.xml", R"(<root><r id="1" name="new"/></root>)");
    folder.writeCache("skillLearn.xml", R"(<root><s magic="2" name="new"/></root>)");
    GameRes::loadRes(true);

    EXPECT_EQ(idOf(GameRes::resFindRoleData(1)), "new");
    EXPECT_EQ(GameRes::resFindRoleData(2), nullptr);
    // Rows are collected per magic, so an index that was not cleared would still return the old
    // row here.
    EXPECT_EQ(GameRes::resFindSkillLearn(1, 0), nullptr);
    EXPECT_EQ(idOf(GameRes::resFindSkillLearn(2, 0)), "new");
    // The element must belong to the current doc_role: an index still pointing at nodes of the
    // replaced document would hold dangling pointers.
    EXPECT_EQ(GameRes::s_roleRes.begin()->second->GetDocument(), &GameRes::doc_role);
}

}  // namespace
