// The team page's fate view through the card menu: the six fate slots
// loaded at each switch, filled by drops and drags and saved, and the list
// of the team's fate lines beside them.
#include <tinyxml.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardFateSingle.h"
#include "Client/CardMenu/CardFateTriple.h"
#include "Client/CardMenu/CardFateView.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/SmallHead.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using Slots = std::array<int, CardEquipPage::kFateSlots>;
// The same value stands for an empty slot in the save request, as in slot1=-1.
constexpr int kNoSlot = -1;

// A creature of three fate lines, added to the fate-effect table for a test.
constexpr const char* kThreeLines = R"(<fateEffect id="2003">
  <lines>
    <line name="First" desc="One."><conditions><condition cardIndex="2001"/></conditions></line>
    <line name="Second" desc="Two."><conditions><condition cardIndex="2002"/><condition cardIndex="2004"/></conditions></line>
    <line name="Crowd" desc="Many."><conditions><condition cardIndex="2001"/><condition cardIndex="2002"/><condition cardIndex="2004"/><condition cardIndex="2005"/><condition cardIndex="2006"/></conditions></line>
  </lines>
</fateEffect>)";

// The fate cards are a document carried as text inside the answer, so they are encoded here.
// Passing a broken one, such as an unclosed FateCards, still gives a well-formed answer whose
// inner part alone fails to parse.
std::string fateAnswer(const std::string& cards) {
    std::string escaped;
    TiXmlBase::EncodeString(cards, &escaped);
    return "<GetFateCardResult><result>0</result><fateCards>" + escaped + "</fateCards></GetFateCardResult>";
}

}  // namespace

// Works on the team page after its fate button has switched it to the fate view. openFateView()
// scripts the slots' answer and makes the switch; drops and drags then go through real touches at
// world points, and the slots are read back from the page. Team and cards are set before the view
// is opened, because the list of fate lines is built from them.
class CardFateTest : public CardMenuTest {
protected:
    CardEquipPage* page() const { return dynamic_cast<CardEquipPage*>(m_menu->getPageNode()); }
    void addFateRecord(const char* xml) {
        TiXmlDocument parsed;
        parsed.Parse(xml);
        // The table must point at the copy that InsertEndChild returns, since the parsed document
        // ends with this function. The id is read from the copy as well, so the key agrees with
        // the record.
        TiXmlNode* added = GameRes::doc_fateEffect.RootElement()->InsertEndChild(*parsed.RootElement());
        int id = 0;
        added->ToElement()->QueryIntAttribute("id", &id);
        GameRes::s_fateEffectRes[id] = added->ToElement();
    }
    // The menu on the team page switched to the fate view, the fate slots
    // answered with these FateCard elements.
    void openFateView(const std::string& fateCards = "<FateCards/>") {
        // The answer has to be in place before the tap, because the switch to the fate view sends
        // the request. The list is built again afterwards for the page in its new state.
        m_web->addAnswer(cardUrl("getFateCard"), fateAnswer(fateCards));
        openMenu();
        buildList();
        tap(page()->getFateButton());
        frames(2);
        buildList();
    }
    Point picturePoint(int slot) const {
        Sprite* picture = page()->getFatePicture(slot);
        // The picture's position is relative to its parent, while touches use world points.
        return picture->getParent()->convertToWorldSpace(picture->getPosition());
    }
    size_t positionOf(int cardSlot) const {
        for (size_t i = 0; i < m_menu->getCards().size(); ++i) {
            if (entry(i).m_card && entry(i).m_card->getCardData()->m_slot == cardSlot) return i;
        }
        ADD_FAILURE() << "no entry of card " << cardSlot;
        return 0;
    }
    // A list card's head dragged onto a point.
    void dropFromList(int cardSlot, const Point& to) {
        Point from = cardPoint(positionOf(cardSlot));
        press(from);
        // The first move, 100 upwards, starts the drag, and the assertion makes sure a head is
        // being carried before it goes to its goal. A failure leaves only this helper, not the
        // test.
        moveTo(from + Point(0, 100));
        ASSERT_TRUE(m_menu->getDragHead()) << cardSlot;
        moveTo(to);
        release(to);
    }
    void dragPicture(int slot, const Point& to) {
        press(picturePoint(slot));
        // A short move of 20 comes first so that the drag begins on the picture itself; the jump
        // to the goal follows as a second move.
        moveTo(picturePoint(slot) + Point(20, 0));
        moveTo(to);
        release(to);
    }
    CardFateTriple* row(size_t i) const {
        // The iterator is advanced step by step, so any container with forward iterators will do.
        // The index must lie below the number of rows, as nothing checks it.
        auto it = page()->getFateView()->getRows().begin();
        std::advance(it, i);
        return it->get();
    }
    CardFateSingle* line(size_t rowIndex, size_t lineIndex) const {
        // The same rule holds here: both indexes must exist, so tests assert the sizes first where
        // they are in question.
        auto it = row(rowIndex)->getLines().begin();
        std::advance(it, lineIndex);
        return it->get();
    }
};

TEST_F(CardFateTest, EachSwitchToTheFateViewReloadsItsSlots) {
    addCard(5, 2012, 5);
    addCard(6, 2013, 5);
    openFateView(R"(<FateCards><FateCard fateSlot="1" slot="5"/><FateCard fateSlot="6" slot="6"/>)"
                 R"(<FateCard fateSlot="7" slot="6"/><FateCard fateSlot="0" slot="6"/></FateCards>)");
    // Fate slots count from 1 in the answer and from 0 on the page, so 1 and 6 fill the first and
    // the last place. Numbers 7 and 0 lie outside and are dropped.
    EXPECT_EQ(page()->getFateSlots(), (Slots{5, kNoSlot, kNoSlot, kNoSlot, kNoSlot, 6}));
    EXPECT_TRUE(page()->getFatePicture(0)->isVisible());
    EXPECT_FALSE(page()->getFatePicture(1)->isVisible());
    EXPECT_TRUE(selected(5)) << "a fate card is marked in the list";
    EXPECT_TRUE(page()->isCardFateChange()) << "the role has no fate cards yet";

    // The order of the cases matters. The first puts card 6 into the second place; the other two
    // bring no usable slots and expect exactly that state to remain.
    const struct {
        const char* name;
        std::string answer;
        Slots slots;
    } kCases[] = {
        {"the next answer",
         fateAnswer(R"(<FateCards><FateCard fateSlot="2" slot="6"/></FateCards>)"),
         {kNoSlot, 6, kNoSlot, kNoSlot, kNoSlot, kNoSlot}},
        {"a fate document that does not parse is absent",
         fateAnswer("<FateCards>"),
         {kNoSlot, 6, kNoSlot, kNoSlot, kNoSlot, kNoSlot}},
        {"another result",
         "<GetFateCardResult><result>3</result></GetFateCardResult>",
         {kNoSlot, 6, kNoSlot, kNoSlot, kNoSlot, kNoSlot}},
    };
    for (const auto& c : kCases) {
        freshWeb();
        m_web->addAnswer(cardUrl("getFateCard"), c.answer);
        // The first tap leads back to the team view and the second into the fate view again. Just
        // one request is expected for the pair, so leaving the view sends none.
        tap(page()->getFateButton());
        EXPECT_EQ(page()->getView(), CardEquipPage::kTeamView) << c.name;
        tap(page()->getFateButton());
        frames(2);
        EXPECT_EQ(bodiesOf("getFateCard"), std::vector<std::string>{"uid=10001"}) << c.name;
        EXPECT_EQ(page()->getFateSlots(), c.slots) << c.name;
    }
}

TEST_F(CardFateTest, DropsAndDragsFillEmptySwapAndClearTheFateSlots) {
    addCard(5, 2012, 5);
    addCard(6, 2013, 5);
    addCard(7, 2012, 5);
    openFateView(R"(<FateCards><FateCard fateSlot="1" slot="5"/></FateCards>)");

    // Card 5 held this place and card 6 had none, so there is nowhere to swap to: card 5 falls out
    // and loses its mark in the list.
    dropFromList(6, picturePoint(0));
    EXPECT_EQ(page()->getFateSlots(), (Slots{6, kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot}))
        << "a card from outside replaces the occupant";
    EXPECT_FALSE(selected(5));
    EXPECT_TRUE(selected(6));

    dropFromList(7, picturePoint(2));
    EXPECT_EQ(page()->getFateSlots(), (Slots{6, kNoSlot, 7, kNoSlot, kNoSlot, kNoSlot}));
    // Card 7 already sits in the third place, so although it is dragged from the list this counts
    // as a move between places, and card 6 goes to the third.
    dropFromList(7, picturePoint(0));
    EXPECT_EQ(page()->getFateSlots(), (Slots{7, kNoSlot, 6, kNoSlot, kNoSlot, kNoSlot}))
        << "from one fate slot onto another: a swap";

    // A drag onto an empty place moves the card and leaves its old place empty.
    dragPicture(2, picturePoint(5));
    EXPECT_EQ(page()->getFateSlots(), (Slots{7, kNoSlot, kNoSlot, kNoSlot, kNoSlot, 6}));
    EXPECT_FALSE(page()->getDragHead());
    // Both places are taken this time, so cards 6 and 7 change places.
    dragPicture(5, picturePoint(0));
    EXPECT_EQ(page()->getFateSlots(), (Slots{6, kNoSlot, kNoSlot, kNoSlot, kNoSlot, 7}));
    dragPicture(0, Point(480, 600));
    EXPECT_EQ(page()->getFateSlots(), (Slots{kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot, 7}))
        << "outside the pictures it leaves the fate slots";
    // Card 5 is in no fate slot, so dropping it outside the pictures changes nothing.
    dropFromList(5, Point(480, 600));
    EXPECT_EQ(page()->getFateSlots(), (Slots{kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot, 7}));
}

TEST_F(CardFateTest, TheSaveSendsTheSlotsAndAnyAnswerWithContentSetsTheRole) {
    addCard(5, 2012, 5);
    addCard(6, 2013, 5);
    // No card of slot 9 is owned. The page still keeps the number and sends it as it came, but the
    // role can take over only a card found in the collection.
    openFateView(
        R"(<FateCards><FateCard fateSlot="2" slot="5"/><FateCard fateSlot="4" slot="9"/></FateCards>)");
    // What decides is whether the answer's root element has any content, not what the content
    // says.
    const struct {
        const char* name;
        const char* answer;
        bool taken;
    } kCases[] = {
        {"an empty root", "<SetFateCardResult/>", false},
        {"any content", "<SetFateCardResult>0</SetFateCardResult>", true},
        {"no XML", "done", false},
    };
    for (const auto& c : kCases) {
        m_role->m_fateCards.clear();
        // The role starts each case with card 6 at fate slot 3, a state that differs from the
        // page's. Afterwards card 5 at slot 2 means the page's slots were taken, and card 6 at
        // slot 3 means they were not.
        m_role->m_fateCards[3] = logic()->GetCardManager()->FindLocalCard(6);
        freshWeb();
        m_web->addAnswer(cardUrl("setFateCard"), c.answer);
        tap(page()->getSaveButton());
        frames(2);
        // The role's map and the request count the slots from 1, so the page's second place is
        // slot2 here.
        EXPECT_EQ(bodiesOf("setFateCard").back(),
                  "uid=10001&slot1=-1&slot2=5&slot3=-1&slot4=9&slot5=-1&slot6=-1")
            << c.name;
        if (c.taken) {
            ASSERT_EQ(m_role->m_fateCards.size(), 1u) << c.name << ": a card not owned stays out";
            ASSERT_TRUE(m_role->m_fateCards[2]) << c.name;
            EXPECT_EQ(m_role->m_fateCards[2]->m_slot, 5) << c.name;
        } else {
            ASSERT_EQ(m_role->m_fateCards.size(), 1u) << c.name;
            ASSERT_TRUE(m_role->m_fateCards[3]) << c.name << ": the role keeps its fate cards";
        }
    }
}

TEST_F(CardFateTest, UnsavedFateSlotsAreAskedAboutOnATabChange) {
    addCard(5, 2012, 5);
    // The page holds card 5 while the role has no fate cards, which already counts as unsaved
    // although nothing was dragged.
    openFateView(R"(<FateCards><FateCard fateSlot="1" slot="5"/></FateCards>)");
    tapTab(CardMenuScene::kEvolvePage);
    MessageBox3* box = confirmBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getMessageLabel()->getString(), GameRes::resGetUIMessage("CardFateNotSaved"));
}

TEST_F(CardFateTest, TheListHasARowPerTeamCreatureWithFateLines) {
    addFateRecord(kThreeLines);
    std::shared_ptr<CardData> threeLines = addCard(1, 2003, 5);
    std::shared_ptr<CardData> sameCreature = addCard(2, 2003, 5);
    std::shared_ptr<CardData> twoLines = addCard(3, 2008, 5);
    std::shared_ptr<CardData> noRecord = addCard(4, 2010, 5);
    // The deck order differs from the order of ids on purpose. Creature 2003 stands in the team
    // twice but gets one row, and 2010 has no fate record and gets none.
    putInTeam(0, twoLines);
    putInTeam(1, threeLines);
    putInTeam(2, sameCreature);
    putInTeam(3, noRecord);
    openFateView();
    CardFateView* view = page()->getFateView();
    ASSERT_EQ(view->getRows().size(), 2u) << "one row per creature with fate lines";
    // A row grows by 171 for each line: 563 for the three lines of creature 2003 and 392 for the
    // two of 2008. The scroll's content takes the same sum.
    EXPECT_EQ(view->getContentSize().height, 563 + 392);
    EXPECT_EQ(page()->getFateScroll()->getContentSize().height, 563 + 392);
    EXPECT_EQ(row(0)->getName()->getString(), "Ember Sprite") << "ascending creature ids";
    // Each row's position lies 109 below its own top: 563 - 109 = 454 and 392 - 109 = 283. The
    // first row is then raised by the full height of the row under it.
    EXPECT_EQ(row(0)->getPosition(), Point(CardFateView::kRowX, 392 + 454)) << "above the row after it";
    EXPECT_EQ(row(1)->getPosition(), Point(CardFateView::kRowX, 283));
    ASSERT_EQ(row(0)->getLines().size(), 3u);
    EXPECT_EQ(line(0, 2)->getPosition(),
              Point(CardFateTriple::kLineX, CardFateTriple::kFirstLineY - 2 * 171));
    EXPECT_EQ(line(0, 0)->getName()->getString(), "First");
    EXPECT_EQ(line(0, 0)->getDesc()->getString(), "One.");

    // Five partners: four heads, the fifth counted for the colour.
    CardFateSingle* crowd = line(0, 2);
    for (int k = 0; k < CardFateSingle::kPartners; ++k)
        EXPECT_TRUE(crowd->getHead(k)->getCreature()) << "head " << k;
    EXPECT_EQ(crowd->getDesc()->getColor(), (Color3B{255, 0, 0}));
    // The second line has two partners, so place 2 is the first one left over.
    CardFateSingle* one = line(0, 1);
    EXPECT_FALSE(one->getBack(2)->isVisible()) << "places after the last partner are hidden";
    EXPECT_EQ(one->getHead(2)->getCardIndex(), SmallHead::kEmptyIndex);

    // Rebuilt for a team of one creature: its lines fill the first row again.
    CardFateTriple* first = row(0);
    ASSERT_FALSE(line(0, 0)->getBack(1)->isVisible()) << "the first line has one partner";
    putInTeam(1, nullptr);
    putInTeam(2, nullptr);
    // setCardFateView reports the list's height through this variable. Only creature 2008 with its
    // two lines is left, hence 392; 2010 still adds no row.
    int height = 0;
    view->setCardFateView(height);
    EXPECT_EQ(height, 392);
    ASSERT_EQ(view->getRows().size(), 1u);
    EXPECT_EQ(row(0), first);
    EXPECT_EQ(row(0)->getName()->getString(), "Knight of Dawn");
    ASSERT_EQ(row(0)->getLines().size(), 2u);
    EXPECT_EQ(line(0, 0)->getName()->getString(), "Order of Dawn");
    EXPECT_TRUE(line(0, 0)->getBack(1)->isVisible()) << "two partners now";
    EXPECT_FALSE(line(0, 1)->getBack(1)->isVisible());
    EXPECT_TRUE(line(0, 1)->getHead(0)->getCreature());
}

TEST_F(CardFateTest, APartnerCountsInTheFateSlotsBeforeSavingOrInTheTeamWithFiveStars) {
    // Creature 2001's one line needs a 2016.
    const struct {
        const char* name;
        int partnerStar;
        bool inTeam;
        bool onFatePage;
        bool present;
    } kCases[] = {
        {"absent", 5, false, false, false},
        {"in the page's fate slots, not saved", 5, false, true, true},
        {"five stars in the team", 5, true, false, true},
        {"four stars in the team", 4, true, false, false},
    };
    for (const auto& c : kCases) {
        freshWeb();
        // The collection shrinks with each removal, so the loop takes the front card anew each
        // time instead of walking a list that changes under it.
        while (!logic()->GetCardManager()->getCards().empty())
            logic()->GetCardManager()->MoveLocalCard(logic()->GetCardManager()->getCards().front()->m_slot);
        m_role->m_deck.clear();
        // Creature 2001 stays in the team in every case, so its line is shown whether or not the
        // partner counts.
        putInTeam(0, addCard(1, 2001, 5));
        std::shared_ptr<CardData> partner = addCard(2, 2016, c.partnerStar);
        if (c.inTeam) putInTeam(1, partner);
        // Fate slot 3 gets card 2, the partner, on the page alone. The line must go by the page's
        // slots, since the role's own fate cards stay without it.
        openFateView(c.onFatePage ? R"(<FateCards><FateCard fateSlot="3" slot="2"/></FateCards>)"
                                  : "<FateCards/>");
        CardFateSingle* bond = line(0, 0);
        EXPECT_EQ(bond->getDesc()->getColor(), c.present ? (Color3B{0, 255, 0}) : (Color3B{255, 0, 0}))
            << c.name;
        // The text colour, the head's own mask and the dark picture over it all have to agree on
        // whether the partner is present.
        EXPECT_EQ(bond->getHead(0)->getMask(), c.present ? SmallHead::kMaskNone : SmallHead::kMaskDimmed)
            << c.name;
        EXPECT_EQ(bond->getMask(0)->isVisible(), !c.present) << c.name;
        EXPECT_FALSE(m_role->m_fateCards.count(3)) << c.name << ": nothing saved";
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(CardFateTest, AnEmptyTeamAddsNoHeightAndTheListKeepsItsSize) {
    addCard(5, 2012, 5);
    openFateView();
    EXPECT_TRUE(page()->getFateView()->getRows().empty());
    // With no rows the content size is left as it was, not set to a height of 0.
    EXPECT_EQ(page()->getFateScroll()->getContentSize(), Size(420, 220));
    int height = 0;
    page()->getFateView()->setCardFateView(height);
    EXPECT_EQ(height, 0);
}

TEST_F(CardFateTest, TheDrawnListShowsAGreenAndARedLine) {
    putInTeam(0, addCard(1, 2001, 5));
    putInTeam(1, addCard(2, 2016, 5));
    putInTeam(2, addCard(3, 2008, 5));
    openFateView();
    Director* director = Director::getInstance();
    // Frames are drawn only on request, and getLastFrame() needs one that has been drawn, so the
    // next frame has to run before the picture is read.
    director->setDrawsFrames(true);
    frames(1);
    ASSERT_TRUE(director->snapshot(m_launched->writable() + "fate.png"));
    Canvas* frame = director->getLastFrame();
    // Whether some pixel of the line's text is mostly of that channel.
    auto textHas = [&](CardFateSingle* fate, bool green) {
        LabelTTF* desc = fate->getDesc();
        Rect box = desc->getBoundingBox();
        // The box is in the parent's space and the pixels are in the screen's, so both corners are
        // converted. This is done at each call, because scrolling moves the text.
        Point low = desc->getParent()->convertToWorldSpace(Point(box.getMinX(), box.getMinY()));
        Point high = desc->getParent()->convertToWorldSpace(Point(box.getMaxX(), box.getMaxY()));
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
            for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
                // Part of a scrolled text can lie outside the 960 by 640 frame, where there is no
                // pixel to read.
                if (x < 0 || y < 0 || x >= 960 || y >= 640) continue;
                Color4B p = frame->pixel(x, y);
                // A wide gap between the channels, above 180 against below 80, keeps white or grey
                // pixels from counting as green or red.
                if (green && p.g > 180 && p.r < 80) return true;
                if (!green && p.r > 180 && p.g < 80) return true;
            }
        }
        return false;
    };
    // Rows by creature id: 2001 (its partner 2016 in the team), 2008 (its
    // partners absent), 2016 (no record).
    ASSERT_EQ(page()->getFateView()->getRows().size(), 2u);
    // The first row is at the top of the content, which the smallest vertical offset brings into
    // view. A frame must then be drawn before the pixels are read, or they would show the old
    // position.
    page()->getFateScroll()->setContentOffset(Point(0, page()->getFateScroll()->minContainerOffset().y));
    frames(1);
    frame = director->getLastFrame();
    EXPECT_TRUE(textHas(line(0, 0), true)) << "the line whose partner is present";
    // This offset moves the list on so that the first line of creature 2008 is in view.
    page()->getFateScroll()->setContentOffset(Point(0, -200));
    frames(1);
    frame = director->getLastFrame();
    EXPECT_TRUE(textHas(line(1, 0), false)) << "a line whose partners are absent";
    // The director is shared by all tests, so drawing is switched off again for those that follow.
    director->setDrawsFrames(false);
}
