// The card menu drawn into a picture: the team page over the list, a team
// card with its chosen mark, a fate card greyed.
#include <string>

#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

class CardMenuDrawnTest : public CardMenuTest {};

TEST_F(CardMenuDrawnTest, ATeamCardShowsItsChosenMarkAndAFateCardIsGreyed) {
    putInTeam(0, addCard(1, 2001));
    putOnFate(1, addCard(2, 2002));
    addCard(3, 2002);
    openMenu();
    buildList();
    // The placeholder card frame is an opaque box over the body; the game's
    // is a border.
    for (const MenuCard& shown : m_menu->getCards()) shown.m_card->getKuang()->setVisible(false);
    Director* director = Director::getInstance();
    director->setDrawsFrames(true);
    frames(1);
    ASSERT_TRUE(director->snapshot(m_launched->writable() + "cardmenu.png"));
    Canvas* frame = director->getLastFrame();
    Point mark = cardPoint(0);
    Color4B chosen = frame->pixel(static_cast<int>(mark.x) - 40, static_cast<int>(mark.y));
    EXPECT_NEAR(chosen.r, 0x30, 2);
    EXPECT_NEAR(chosen.g, 0xc0, 2) << "the chosen mark's green over the team card";
    EXPECT_NEAR(chosen.b, 0x30, 2);

    // The same creature's body, on the fate card and on a card of no slot.
    auto bodyAt = [&](size_t position) {
        Point inBody = entry(position).m_card->convertToWorldSpace(Point(32, 106));
        return frame->pixel(static_cast<int>(inBody.x), static_cast<int>(inBody.y));
    };
    Color4B greyed = bodyAt(1);
    Color4B normal = bodyAt(2);
    EXPECT_GT(normal.r, 150);
    EXPECT_NEAR(greyed.r, normal.r * CardMenuScene::kGrey / 255, 2) << "the body drawn at 50 of 255";
    EXPECT_NEAR(greyed.g, normal.g * CardMenuScene::kGrey / 255, 2);
    director->setDrawsFrames(false);
}
