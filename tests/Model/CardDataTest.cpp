/*
 * Pins down how a card is rated, grown, read from XML and sent over the wire. The rating and
 * growth tests use tables of inputs with their edges, while the import tests show which fields
 * survive when an attribute is missing. roundTrip() writes and reads with the card's own code, so
 * it cannot notice two fields swapped on both sides; the last test therefore reads the raw stream
 * field by field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/Support/FakeTables.h"
#include "Battle/Support/RoundTrip.h"
#include "Model/CardData.h"
#include "Model/IOException.h"
#include "Model/InputStream.h"
#include "Model/MemoryFactory.h"
#include "Model/OutputStream.h"
#include "Model/RandomCardData.h"

// Stars and awakenings outside their table fall back to the neutral factor 1.0, as for star 6 or
// awake 4. The pentacle value is clamped instead: 0 for -2, and 3.0 from 10 upwards.
TEST(CardDataTest, RatingTablesCoverTheirEdges) {
    struct Row {
        const char* name;
        float value;
        float expected;
    };
    const Row rows[] = {
        {"star 0", CardData::getRareRate(0), 1.0f},
        {"star 2", CardData::getRareRate(2), 1.2f},
        {"star 5", CardData::getRareRate(5), 3.0f},
        {"star 6", CardData::getRareRate(6), 1.0f},
        {"pentacle -2", CardData::getPenTacleValue(-2), 0},
        {"pentacle 3", CardData::getPenTacleValue(3), 0.4f},
        {"pentacle 9", CardData::getPenTacleValue(9), 2.5f},
        {"pentacle 10", CardData::getPenTacleValue(10), 3.0f},
        {"pentacle 15", CardData::getPenTacleValue(15), 3.0f},
        {"awake 0", CardData::getAwakeValue(0), 1.0f},
        {"awake 3", CardData::getAwakeValue(3), 1.5f},
        {"awake 4", CardData::getAwakeValue(4), 1.0f},
    };
    for (const auto& row : rows) EXPECT_FLOAT_EQ(row.value, row.expected) << row.name;
}

TEST(CardDataTest, BattlePointTruncatesTheFloatProduct) {
    CardData card;
    card.m_level = 10;
    card.m_star = 3;
    card.m_semiPentacle = 5;
    card.m_awake = 2;
    EXPECT_EQ(card.getBattlePoint(), 34);  // (10 + 9) x 1.5 x 1.2 = 34.2
}

TEST(CardDataTest, GrowthToPowerSetsLevelStarAndHalfStars) {
    struct Row {
        int power, level, star, semiPentacle;
    };
    // The rows fit half stars of power / 5 up to 10 and stars of power / 10 + 1 up to 5, both in
    // whole numbers. Power 49 gives 9 and 5; power 60 gives 10 and 5, while the level goes on to
    // 60. Power 0 still gives level 1.
    const Row rows[] = {{0, 1, 1, 0},   {1, 1, 1, 0},    {11, 11, 2, 2},
                        {49, 49, 5, 9}, {50, 50, 5, 10}, {60, 60, 5, 10}};
    for (const auto& row : rows) {
        CardData card;
        card.UpGrowWithPower(row.power);
        EXPECT_EQ(card.m_level, row.level) << "power " << row.power;
        EXPECT_EQ(card.m_star, row.star) << "power " << row.power;
        EXPECT_EQ(card.m_semiPentacle, row.semiPentacle) << "power " << row.power;
    }
}

TEST(CardDataTest, ImportReadsPresentAttributesOnly) {
    // The star count is read from an attribute spelled "start". There is no level attribute, so
    // the 9 set beforehand has to remain.
    auto doc = FakeTables::parse(R"(<card slot="4" cardIndex="1201" start="3" exp="70" awake="1"/>)");
    CardData card;
    card.m_level = 9;
    EXPECT_FALSE(card.import(nullptr));
    ASSERT_TRUE(card.import(doc->RootElement()));
    EXPECT_EQ(card.m_slot, 4);
    EXPECT_EQ(card.m_cardIndex, 1201);
    EXPECT_EQ(card.m_star, 3);
    EXPECT_EQ(card.m_exp, 70);
    EXPECT_EQ(card.m_awake, 1);
    EXPECT_EQ(card.m_level, 9);
}

TEST(CardDataTest, WireCarriesTheCardButNotSlotOrExperience) {
    auto card = std::make_shared<CardData>();
    // Slot and experience get values other than zero, so either of them slipping onto the wire
    // would show in the copy.
    card->m_slot = 12;
    card->m_exp = 300;
    card->m_cardIndex = 1201;
    card->m_star = 4;
    card->m_level = 22;
    card->m_semiPentacle = 3;
    card->m_stamina = 8;
    card->m_awake = 2;
    card->m_gbAttend = 1;
    auto copy = roundTrip(card);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_slot, 0);
    EXPECT_EQ(copy->m_exp, 0);
    EXPECT_EQ(copy->m_cardIndex, 1201);
    EXPECT_EQ(copy->m_star, 4);
    EXPECT_EQ(copy->m_level, 22);
    EXPECT_EQ(copy->m_semiPentacle, 3);
    EXPECT_EQ(copy->m_stamina, 8);
    EXPECT_EQ(copy->m_awake, 2);
    EXPECT_EQ(copy->m_gbAttend, 1);
}

TEST(RandomCardDataTest, ImportKeepsDefaultsForAbsentAttributes) {
    auto doc = FakeTables::parse(R"(<random id="3" spendCurrency="2" spendCurrencyNum="150"/>)");
    RandomCardData offer;
    EXPECT_FALSE(offer.import(nullptr));
    ASSERT_TRUE(offer.import(doc->RootElement()));
    EXPECT_EQ(offer.m_id, 3);
    EXPECT_EQ(offer.m_name, "");
    // The default for the item is -1, not 0, when the attribute is absent.
    EXPECT_EQ(offer.m_spendItem, -1);
    EXPECT_EQ(offer.m_spendCurrency, 2);
    EXPECT_EQ(offer.m_spendCurrencyNum, 150);
    EXPECT_EQ(offer.getName(), "RandomCardData");
}

// A card travels as its seven ints in this order; a body cut short fails.
TEST(CardDataTest, BodyIsSevenIntsInOrderAndACutBodyFails) {
    auto card = std::make_shared<CardData>();
    card->m_cardIndex = 1301;
    card->m_star = 4;
    card->m_level = 30;
    card->m_semiPentacle = 6;
    card->m_stamina = 2;
    card->m_awake = 1;
    // A negative value shows that the sign survives the trip.
    card->m_gbAttend = -1;
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << card;
    InputStream in(memory);
    // A presence flag and the class name come before the body and have to be read first, or the
    // ints would be taken from the wrong place.
    bool present = false;
    std::string name;
    in >> present >> name;
    EXPECT_TRUE(present);
    EXPECT_EQ(name, "CardData");
    std::vector<int> body(7);
    for (int& field : body) in >> field;
    EXPECT_EQ(body, (std::vector<int>{1301, 4, 30, 6, 2, 1, -1}));
    // Nothing may be left over; an eighth field would show here even with the first seven correct.
    EXPECT_EQ(in.available(), 0);

    auto cut = MemoryFactory::createMemory();
    OutputStream cutOut(cut);
    // The header is complete but just three of the seven ints follow, so reading the fourth has to
    // throw.
    cutOut << true << std::string("CardData") << 1301 << 4 << 30;
    InputStream cutIn(cut);
    std::shared_ptr<CardData> read;
    EXPECT_THROW(cutIn >> read, IOException);
}
