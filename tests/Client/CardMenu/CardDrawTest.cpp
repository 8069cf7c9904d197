// The card draw as a player meets it from the card menu: the altars'
// decisions (sent at once, confirmed, refused), the reveal of one card, of
// ten and of the bonus card, the answer's counters and money, the
// tutorial's team placement and the way to the shop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardChashaponPage.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/TolerantFormat.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/menus/MenuItem.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// The markup is escaped because the cards travel as text inside an element of the outer answer,
// which the client has to parse a second time. The creature defaults to 2001, so a test normally
// tells cards apart by slot alone.
std::string cardElement(int slot, int creature = 2001) {
    return "&lt;Card slot=\"" + std::to_string(slot) + "\" cardIndex=\"" + std::to_string(creature) +
           "\" start=\"3\" level=\"1\" exp=\"0\" stamina=\"3\" awake=\"0\" gbAttend=\"0\"/&gt;";
}

// A draw answer: result 1 with the cards of these slots and a bonus card.
std::string drawAnswer(const std::vector<int>& slots, int bonusSlot = 0, int type = 0,
                       const std::string& balances =
                           "<item>10</item><itemNum>2</itemNum><gold>1100</gold>"
                           "<diamond>70</diamond><freeCashapon>5</freeCashapon>"
                           "<firstGoldCashapon>1</firstGoldCashapon>") {
    // The list is a document of its own, escaped like the cards in it, and empty slots still yield
    // a valid empty list.
    std::string cards = "&lt;Cards&gt;";
    for (int slot : slots) cards += cardElement(slot);
    cards += "&lt;/Cards&gt;";
    // The balances go in as raw markup, so a test can leave counters out or give odd values by
    // passing its own string.
    std::string answer = "<CashaponResult><result>1</result>" + balances + "<cardR>" + cards + "</cardR>";
    // Type 0 leaves the element out altogether instead of sending a zero.
    if (type) answer += "<cashaponType>" + std::to_string(type) + "</cashaponType>";
    // Slot 0 means no bonus. The bonus is creature 2003, unlike the 2001 of the drawn cards.
    if (bonusSlot)
        answer += "<cardRBonus>&lt;Bonus&gt;" + cardElement(bonusSlot, 2003) + "&lt;/Bonus&gt;</cardRBonus>";
    return answer + "</CashaponResult>";
}

}  // namespace

// Fixture for the draw page: it adds tickets, a VIP record and the page's own helpers to the menu
// fixture. Requests are checked through sent() and message boxes through pageBoxes(), so each test
// can tell a draw that went out from one that was stopped on the client.
class CardDrawTest : public CardMenuTest {
protected:
    // The base set-up has to run first, because the role, the web backend and the logic used below
    // come from it. Step 100 keeps the tutorial's placement out of the ordinary tests; the
    // tutorial test sets its own step.
    void SetUp() override {
        CardMenuTest::SetUp();
        m_role->m_items = std::make_shared<ItemManager>();
        Tutorial::setTutorialStep(100, true);
        // The daily record that holds the VIP level.
        m_web->addAnswer(std::string("http://") + kHost + "/DaylyTaskService.asmx/getUserDayly",
                         "<DaylyResult><result>0</result><vip>0</vip></DaylyResult>");
        // The frame lets the answer arrive, which creates the record whose VIP level the altar
        // cases overwrite. The fresh backend afterwards keeps this request out of what the tests
        // count.
        logic()->updateDayly();
        frames(1);
        freshWeb();
    }
    std::string url(const char* method = "cashapon") const {
        return std::string("http://") + kHost + "/CardService.asmx/" + method;
    }
    // Bodies are returned in sending order and filtered by the exact address, so other requests
    // made by the menu do not disturb the counts.
    std::vector<std::string> sent(const char* method = "cashapon") const {
        std::vector<std::string> bodies;
        for (const auto& request : m_web->sent()) {
            if (request.url == url(method)) bodies.push_back(request.body);
        }
        return bodies;
    }
    // The page runs in a scene of its own above the menu, which is why it is looked up in the
    // running scene and why leaving it completely takes two pops. The result is null if another
    // page came up. Sounds made on the way are drained, so a later takeEffects() returns just
    // those of the test's own taps.
    CardChashaponPage* openDraw(int mode = CardChashaponPage::kOneCard) {
        openMenu();
        tapTab(CardMenuScene::kDrawPage);
        frames(1);
        auto* page = dynamic_cast<CardChashaponPage*>(runningScene()->getChildren().at(0));
        if (page && mode == CardChashaponPage::kTenCards) tap(page->getModeButton(mode));
        takeEffects();
        return page;
    }
    // Fills slots 1 to count; the draw answers use slots from 301 upwards, so the two never
    // collide.
    void holdCards(int count) {
        for (int slot = 1; slot <= count; ++slot) addCard(slot, 2001);
    }
    // Boxes are siblings of the page, not its children, so the search goes through the page's
    // parent. Both kinds of box are collected, and an empty result means that nothing was shown.
    std::vector<std::string> pageBoxes(CardChashaponPage* page) const {
        std::vector<std::string> texts;
        for (Node* child : page->getParent()->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
            if (auto* box = dynamic_cast<MessageBox3*>(child))
                texts.push_back(box->getMessageLabel()->getString());
        }
        return texts;
    }
    // Returns straight after the tap, because OK may remove the box or change the scene while the
    // child list is still being walked. Finding no two-button box fails the test instead of
    // passing silently.
    void okOnBox(CardChashaponPage* page) {
        for (Node* child : page->getParent()->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) {
                tap(box->getOkButton());
                return;
            }
        }
        ADD_FAILURE() << "no two-button box";
    }
    // Frames past the spell, so that cards can be dismissed.
    void pastTheSpell() { frames(120); }
};

// Tickets and free draws are sent at once, diamonds ask first, and gold goes without asking. With
// 3 golden tickets ten cards leave 7 to pay: 7 x 300 = 2100 diamonds at VIP 4, but 1960, or 280
// each, at VIP 5. Gold of exactly 10000 passes for ten copper cards and 9999 does not.
TEST_F(CardDrawTest, EachAltarSendsConfirmsOrRefusesByTicketsFreeDrawsAndMoney) {
    // The middle of the confirmation for a mixed payment; the number of tickets goes before it and
    // the remaining diamonds after it.
    const std::string tenGolden3 = text("Piece") + text("Golden") + text("CashaponTicket") + text("And");
    const struct {
        const char* name;
        // 1 draws one card and 2 draws ten; the same number is sent as the request's type.
        int mode;
        // The altar: 1 golden, 2 silver, 3 copper.
        int ticket;
        // The rows treat this counter as one decimal digit per altar: 100 frees the golden one, 10
        // the silver one and 7 the copper one. So 10 leaves copper without a free draw.
        int free;
        int tickets;
        int vip;
        int diamonds;
        int gold;
        // Cards held before the draw. With 40 held a single card still goes through while ten are
        // refused; with 50 even one is refused.
        int cards;
        const char* box;  // null: sent at once; "?": confirmation
        // The cost text, then a bar, then the message key that names the kind of draw. It is read
        // only for rows marked "?".
        std::string confirmation;
    } cases[] = {
        {"golden, free-draw counter 100", 1, 1, 100, 0, 0, 0, 0, 0, nullptr, ""},
        {"silver, counter 100, short of diamonds", 1, 2, 100, 0, 0, 50, 0, 0, "DiamendNotEnough", ""},
        {"copper, counter 100, short of gold", 1, 3, 100, 0, 0, 0, 500, 0, "EquipmentUpdateError2", ""},
        {"copper, counter 7", 1, 3, 7, 0, 0, 0, 0, 0, nullptr, ""},
        {"silver, counter 10", 1, 2, 10, 0, 0, 0, 0, 0, nullptr, ""},
        {"copper, counter 10", 1, 3, 10, 0, 0, 0, 0, 0, "EquipmentUpdateError2", ""},
        {"silver for diamonds", 1, 2, 0, 0, 0, 200, 0, 0, "?", "100 " + text("Diamond") + "|CashaponSingle"},
        {"golden with a ticket", 1, 1, 0, 1, 0, 0, 0, 0, nullptr, ""},
        {"ten golden, 3 tickets, VIP 5", 2, 1, 0, 3, 5, 5000, 0, 0, "?",
         "3" + tenGolden3 + "1960" + text("Diamond") + "|Cashapon10"},
        {"ten golden, 3 tickets, VIP 4", 2, 1, 0, 3, 4, 5000, 0, 0, "?",
         "3" + tenGolden3 + "2100" + text("Diamond") + "|Cashapon10"},
        {"ten golden, no ticket", 2, 1, 0, 0, 0, 5000, 0, 0, "?", "3000 " + text("Diamond") + "|Cashapon10"},
        {"ten silver, 10 tickets", 2, 2, 0, 10, 0, 0, 0, 0, nullptr, ""},
        {"ten copper for gold", 2, 3, 0, 0, 0, 0, 10000, 0, nullptr, ""},
        {"ten copper short of gold", 2, 3, 0, 0, 0, 0, 9999, 0, "EquipmentUpdateError2", ""},
        {"ten cards with 40 held", 2, 2, 0, 10, 0, 0, 0, 40, "CardBagFull", ""},
        {"one card with 40 held", 1, 1, 0, 1, 0, 0, 0, 40, nullptr, ""},
        {"one card with 50 held", 1, 1, 0, 1, 0, 0, 0, 50, "CardBagFull", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWeb();
        // The loop keeps removing the front card instead of iterating, since each removal changes
        // the very list it reads. Without it the cards of one row would count towards the bag
        // limit of the next.
        const std::shared_ptr<CardManager>& owned = logic()->GetCardManager();
        while (!owned->getCards().empty()) owned->MoveLocalCard(owned->getCards().front()->m_slot);
        holdCards(c.cards);
        logic()->setFreeCashapon(c.free);
        logic()->getDaylyManager()->m_vip = c.vip;
        // A new manager drops tickets left by the previous row; adding to the old one would pile
        // them up.
        m_role->m_items = std::make_shared<ItemManager>();
        // Items 10, 11 and 12 are the tickets of altars 1, 2 and 3.
        const int ticketItem = c.ticket == 1 ? 10 : c.ticket == 2 ? 11 : 12;
        if (c.tickets) m_role->m_items->addItem(ticketItem, c.tickets);
        m_role->m_diamond = c.diamonds;
        m_role->m_money = c.gold;
        // Opened only after the counters, tickets and money are set, so that the page sees the
        // row's values from the start.
        CardChashaponPage* page = openDraw(c.mode);
        ASSERT_TRUE(page);
        tap(page->getAltarButton(c.ticket));
        const std::string body =
            "uid=10001&ticketId=" + std::to_string(c.ticket) + "&type=" + std::to_string(c.mode);
        if (!c.box) {
            EXPECT_EQ(sent(), std::vector<std::string>{body});
            EXPECT_TRUE(pageBoxes(page).empty());
        } else if (std::string(c.box) == "?") {
            // While the question is open nothing may have gone out; the request is expected only
            // after OK.
            EXPECT_TRUE(sent().empty());
            // Splits the row's text: the part before the bar is the cost, the part after it is
            // looked up as a message.
            const size_t bar = c.confirmation.find('|');
            const std::string expected = tolerantFormat(text("CashaponString"), c.confirmation.substr(0, bar),
                                                        text(c.confirmation.substr(bar + 1).c_str()));
            EXPECT_EQ(pageBoxes(page), std::vector<std::string>{expected});
            // The page remembers which altar asked, because the OK handler is not told. The value
            // must be cleared once the draw is sent.
            EXPECT_EQ(page->getPendingTicket(), c.ticket);
            okOnBox(page);
            EXPECT_EQ(sent(), std::vector<std::string>{body});
            EXPECT_EQ(page->getPendingTicket(), CardChashaponPage::kNoTicket);
        } else {
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(pageBoxes(page), std::vector<std::string>{text(c.box)});
        }
        // Two pops, one for the draw page's scene and one for the menu's, so the next row opens
        // both anew.
        Director::getInstance()->popScene();
        Director::getInstance()->popScene();
        frames(2);
    }
}

// The silver altar is given a ticket, so the missing record is the only thing left that can refuse
// the draw.
TEST_F(CardDrawTest, AMissingRecordRefusesItsAltarAndSendsNothing) {
    // The table is static and shared with other tests, so the record is copied before erasing and
    // put back at the end. The checks in between are EXPECTs, which do not return early and skip
    // that.
    const auto saved = GameRes::s_randomCardRes.at(2);
    GameRes::s_randomCardRes.erase(2);
    m_role->m_items->addItem(11, 1);
    CardChashaponPage* page = openDraw();
    tap(page->getAltarButton(2));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(pageBoxes(page), std::vector<std::string>{text("TaskDoneError-1")});
    GameRes::s_randomCardRes[2] = saved;
}

TEST_F(CardDrawTest, OneCardIsRevealedAfterTheSpellAndATapDismissesIt) {
    m_role->m_items->addItem(10, 3);
    m_web->addAnswer(url(), drawAnswer({301}));
    CardChashaponPage* page = openDraw();
    tap(page->getAltarButton(1));
    // One frame is enough for the answer to arrive; counters, money and collection are updated
    // then, long before the card can be seen.
    frames(1);
    EXPECT_EQ(m_role->m_items->findItemNum(10), 2) << "itemNum";
    EXPECT_EQ(m_role->m_money, 1100);
    EXPECT_EQ(m_role->m_diamond, 70);
    EXPECT_EQ(logic()->getFreeCashapon(), 5);
    EXPECT_EQ(logic()->getFirstGoldCashapon(), 1);
    // With 2 tickets left and no free golden draw in the counter of 5, the caption ends in the
    // ticket count.
    EXPECT_EQ(page->getCaption("lbbmFreeG")->getString(), text("CardCashapon12") + "2");
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(301)) << "in the collection";
    // Held: the dismissal frees the card.
    RefPtr<CreatureCard> card(page->getSingleCard());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getPosition(), Point(480, 320));
    // The card exists from the start but at scale zero, so it cannot be seen until the spell
    // reveals it.
    EXPECT_EQ(card->getScale(), 0.0f);
    EXPECT_TRUE(page->isSpellRunning());
    Node* back = page->getMember("sprBack");
    // At 60 frames a second 1.7 s is 102 frames. This makes 96 since the tap, still short of it;
    // the 10 below make 106, and 10 more see the card at full size.
    frames(95);
    EXPECT_FALSE(back->isVisible()) << "1.7 s not passed";
    ASSERT_TRUE(page->isSpellRunning());
    // Another altar is used on purpose: a tap getting through would either dismiss the card or
    // send a second draw, and both are checked.
    tap(page->getAltarButton(2));
    EXPECT_EQ(page->getSingleCard(), card.get()) << "a tap during the spell does nothing";
    frames(10);
    EXPECT_TRUE(back->isVisible());
    frames(10);
    EXPECT_FLOAT_EQ(card->getScale(), 1.2f);
    EXPECT_FALSE(page->isSpellRunning());
    // A point well away from the card at (480, 320), because a tap anywhere is meant to dismiss.
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    EXPECT_FALSE(page->getSingleCard());
    EXPECT_FALSE(card->getParent());
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(sent().size(), 1u) << "the tap that dismisses sends nothing";
}

// The answer holds eleven cards, a bonus and type 2. Everything joins the collection when the
// answer arrives, while the screen shows ten cards first and the bonus after the first dismissal.
TEST_F(CardDrawTest, TenCardsStandInTwoRowsAndTheBonusComesAfterThem) {
    m_role->m_items->addItem(11, 10);
    std::vector<int> slots;
    for (int slot = 401; slot <= 411; ++slot) slots.push_back(slot);
    m_web->addAnswer(url(), drawAnswer(slots, 500, 2));
    CardChashaponPage* page = openDraw(CardChashaponPage::kTenCards);
    tap(page->getAltarButton(2));
    frames(1);
    const auto& cards = page->getTenCards();
    ASSERT_EQ(cards.size(), 10u) << "an eleventh card joins the collection unshown";
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(411));
    for (size_t i = 0; i < cards.size(); ++i) {
        // Five to a row, with integer division giving the row. Card 7 is in column 2 of row 1: x =
        // 280 + 200 = 480, y = 440 - 150 = 290.
        EXPECT_EQ(cards[i]->getPosition(), Point(280 + (i % 5) * 100.0f, 440 - (i / 5) * 150.0f)) << i;
    }
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(500)) << "the bonus joins at once";
    // 102 frames until the reveal, 6 more for each of the nine cards after the first, and 30 for
    // the last one to grow: 186 in all.
    frames(102 + 9 * 6 + 30);
    EXPECT_FLOAT_EQ(cards.back()->getScale(), 0.8f);
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    // The dismissing tap moves the bonus into the place of the single card, so the bonus holder is
    // empty from here on.
    ASSERT_TRUE(page->getSingleCard()) << "the bonus revealed";
    EXPECT_TRUE(page->getTenCards().empty());
    EXPECT_FALSE(page->getBonusCard());
    // The bonus runs a spell of its own, which has to end before a tap can dismiss it.
    pastTheSpell();
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    EXPECT_FALSE(page->getSingleCard());
    EXPECT_FALSE(page->getMember("sprBack")->isVisible());
}

// The answer does carry a bonus card, but with type 3 it is neither collected nor revealed, so the
// type decides and not the element.
TEST_F(CardDrawTest, WithoutABonusTypeTheFirstDismissalEndsTheReveal) {
    m_role->m_items->addItem(11, 10);
    m_web->addAnswer(url(), drawAnswer({401, 402, 403, 404, 405, 406, 407, 408, 409, 410}, 500, 3));
    CardChashaponPage* page = openDraw(CardChashaponPage::kTenCards);
    tap(page->getAltarButton(2));
    frames(1);
    EXPECT_FALSE(logic()->GetCardManager()->FindLocalCard(500));
    pastTheSpell();
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    EXPECT_FALSE(page->getSingleCard());
    EXPECT_TRUE(page->getTenCards().empty());
}

TEST_F(CardDrawTest, ClosingWithTheBonusUnrevealedKeepsItInTheCollection) {
    m_role->m_items->addItem(11, 10);
    m_web->addAnswer(url(), drawAnswer({401, 402}, 500, 1));
    CardChashaponPage* page = openDraw(CardChashaponPage::kTenCards);
    tap(page->getAltarButton(2));
    frames(1);
    // Closed one frame after the answer, while the spell still runs and the bonus has never been
    // shown.
    tap(closeButton(page));
    frames(2);
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(500));
}

TEST_F(CardDrawTest, ParticlesComeEveryFifthOfASecondWhileTheBackdropShows) {
    m_role->m_items->addItem(10, 1);
    m_web->addAnswer(url(), drawAnswer({301}));
    CardChashaponPage* page = openDraw();
    tap(page->getAltarButton(1));
    frames(1);
    Node* back = page->getMember("sprBack");
    // 104 frames since the tap, just past the 102 after which the backdrop appears.
    frames(103);
    ASSERT_TRUE(back->isVisible());
    const size_t before = back->getChildrenCount();
    frames(60);
    // 60 frames are one second, which holds five intervals of 0.2 s. Four is accepted too, as the
    // count depends on where in an interval the measuring starts.
    EXPECT_GE(back->getChildrenCount(), before + 4);
    EXPECT_LE(back->getChildrenCount(), before + 5);
}

TEST_F(CardDrawTest, RefusalsShowTheirBoxesAndChangeNothing) {
    const struct {
        int result;
        const char* box;
    } cases[] = {
        {2, "CardBagFull"}, {3, "DiamendNotEnough"}, {4, "EquipmentUpdateError2"}, {5, "TaskDoneError-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        freshWeb();
        m_role->m_items = std::make_shared<ItemManager>();
        m_role->m_items->addItem(10, 1);
        // The gold of 1 is bait: money staying at 1200 shows that balances in a refusal are not
        // taken over.
        m_web->addAnswer(url(), "<CashaponResult><result>" + std::to_string(c.result) +
                                    "</result><gold>1</gold></CashaponResult>");
        CardChashaponPage* page = openDraw();
        tap(page->getAltarButton(1));
        frames(1);
        EXPECT_EQ(pageBoxes(page), std::vector<std::string>{text(c.box)});
        EXPECT_EQ(m_role->m_money, 1200);
        EXPECT_FALSE(page->getSingleCard());
        Director::getInstance()->popScene();
        Director::getInstance()->popScene();
        frames(2);
    }
}

TEST_F(CardDrawTest, NothingMoreIsSentWhileADrawIsOut) {
    m_role->m_items->addItem(10, 3);
    m_web->holdAnswers(true);
    CardChashaponPage* page = openDraw();
    // The methods are called directly, so the block has to be in the page itself and not in a
    // disabled button. Three tickets are held, so a lack of them cannot be what stops the second
    // draw.
    page->OnCashapon(1);
    page->OnCashapon(1);
    page->onMessageOk();
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(CardDrawTest, AnAnswerWithoutCountersOrANegativeCountKeepsThem) {
    m_role->m_items->addItem(10, 3);
    logic()->setFreeCashapon(7);
    m_web->addAnswer(url(), drawAnswer({301}, 0, 0, "<item>10</item><itemNum>-4</itemNum>"));
    CardChashaponPage* page = openDraw();
    tap(page->getAltarButton(1));
    frames(1);
    // Still 3: the negative count is ignored, and the client does not take off a ticket by itself
    // either.
    EXPECT_EQ(m_role->m_items->findItemNum(10), 3);
    EXPECT_EQ(logic()->getFreeCashapon(), 7);
    EXPECT_EQ(m_role->m_money, 1200);
    EXPECT_EQ(m_role->m_diamond, 75);
    EXPECT_TRUE(page->getSingleCard());
}

TEST_F(CardDrawTest, TheModeButtonsSwitchPicturesAndCosts) {
    CardChashaponPage* page = openDraw();
    EXPECT_EQ(page->getCaption("lbbmCostG")->getString(), "300");
    EXPECT_TRUE(page->getModeButton(1)->isSelected());
    tap(page->getModeButton(2));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{CardChashaponPage::kModeSound});
    EXPECT_EQ(page->getMode(), 2);
    EXPECT_EQ(page->getCaption("lbbmCostC")->getString(), "10000");
    EXPECT_EQ(page->getCaption("lbbmCostS")->getString(), "1000");
    EXPECT_EQ(page->getCaption("lbbmCostG")->getString(), "3000");
    EXPECT_TRUE(page->getMember("sprDescS")->isVisible());
    // Full opacity marks the active mode's caption and 120 the other one.
    EXPECT_EQ(page->getCaption("labBMCardCashapon2")->getOpacity(), 255);
    EXPECT_EQ(page->getCaption("labBMCardCashapon1")->getOpacity(), 120);
    // Tapping the active mode again still plays the sound but must not switch it off.
    tap(page->getModeButton(2));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{CardChashaponPage::kModeSound}) << "the active mode";
    EXPECT_TRUE(page->getModeButton(2)->isSelected());
    tap(page->getModeButton(1));
    EXPECT_EQ(page->getCaption("lbbmCostG")->getString(), "300");
    EXPECT_FALSE(page->getMember("sprDescS")->isVisible());
}

TEST_F(CardDrawTest, TheShopAfterTooFewDiamondsLeavesTheMenuOnItsPreviousTab) {
    CardChashaponPage* page = openDraw();
    ASSERT_TRUE(page);
    // Without a ticket or a free draw the silver altar costs 100 diamonds, and the role starts
    // with 75.
    tap(page->getAltarButton(2));
    ASSERT_EQ(pageBoxes(page), std::vector<std::string>{text("DiamendNotEnough")});
    okOnBox(page);
    frames(2);
    EXPECT_TRUE(dynamic_cast<ShopScene*>(runningScene()->getChildren().at(0)));
    // The menu beneath has already left the draw tab, so popping the shop returns to a menu with a
    // page to show.
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kTeamPage);
    Director::getInstance()->popScene();
    frames(2);
    EXPECT_EQ(runningMenu(), m_menu);
    EXPECT_TRUE(m_menu->getPageNode()) << "a page to show";
}

TEST_F(CardDrawTest, TheTutorialPlacesTheFirstDrawnCardInTheTeam) {
    m_role->m_items->addItem(10, 1);
    // Must be set before the page opens, because opening it is what moves step 45 to 46.
    Tutorial::setTutorialStep(45, true);
    CardChashaponPage* page = openDraw();
    EXPECT_EQ(Tutorial::getTutorialStep(), 46);
    m_web->addAnswer(url(), drawAnswer({301}));
    m_web->addAnswer(url("equipCard"),
                     "<EquipCardResult><result>1</result><card1>301</card1><card2>-1</card2>"
                     "<card3>-1</card3><card4>-1</card4></EquipCardResult>");
    page->OnCashapon(1);
    // Two answers have to arrive in turn: the draw's answer triggers the team request, and the
    // answer to that fills the deck.
    frames(2);
    EXPECT_EQ(sent("equipCard"),
              std::vector<std::string>{"uid=10001&cardSlot1=301&cardSlot2=-1&cardSlot3=-1&cardSlot4=-1"});
    EXPECT_EQ(Tutorial::getTutorialStep(), 47);
    ASSERT_TRUE(m_role->m_deck[0]);
    EXPECT_EQ(m_role->m_deck[0]->m_slot, 301);
    // The step belongs to Tutorial and outlives the fixture, so it is put back for whatever runs
    // next.
    Tutorial::setTutorialStep(100, true);
}

TEST_F(CardDrawTest, ADrawnFrameShowsTheTenCardsInTwoRowsOverTheBackdrop) {
    // Every particle at (900, 260), clear of the cards and the spot read.
    ScriptedRandom particles({900});
    m_role->m_items->addItem(11, 10);
    m_web->addAnswer(url(), drawAnswer({401, 402, 403, 404, 405, 406, 407, 408, 409, 410}));
    CardChashaponPage* page = openDraw(CardChashaponPage::kTenCards);
    tap(page->getAltarButton(2));
    // More than the 186 frames the ten cards need, so all of them stand at full size when the
    // picture is taken.
    frames(200);
    std::string png = m_launched->writable() + "draw-ten.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));

    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    // Each channel may be off by up to 11, which allows for blending without letting other colours
    // pass.
    auto isBackdrop = [](const Color4B& pixel) {
        return std::abs(pixel.r - 0x10) < 12 && std::abs(pixel.g - 0x10) < 12 &&
               std::abs(pixel.b - 0x18) < 12;
    };
    auto isShine = [](const Color4B& pixel) {
        return std::abs(pixel.r - 0x30) < 12 && std::abs(pixel.g - 0x30) < 12 &&
               std::abs(pixel.b - 0x50) < 12;
    };
    std::vector<bool> covered;
    for (const auto& card : page->getTenCards()) {
        // A spot 30 to the left of the card's position and 40 above it; for the first card at
        // (280, 440) that is (250, 480).
        const Point at = card->getPosition() + Point(-30, 40);
        const Color4B pixel = frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        covered.push_back(!isBackdrop(pixel) && !isShine(pixel));
    }
    const bool backdrop = isBackdrop(frame->pixel(60, 60));
    // Drawing is switched off before the checks, so the setting does not stay on for later tests.
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_EQ(covered, std::vector<bool>(10, true));
    EXPECT_TRUE(backdrop);
}
