/*
 * Opens message boxes with one and two buttons on a headless screen, presses their buttons and
 * checks what is left behind: children of the parent node, links opened, events raised, sounds
 * played and text stored. The one-button tests hand in a shared event and read it back from the
 * recorded list, while the two-button tests hand in an action that writes into an AskingScreen. A
 * box that closes leaves its parent at once, so the tests hold a RefPtr where they still need it
 * or its entry afterwards.
 */
#include <gtest/gtest.h>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/actions/CallFuncN.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

class MessageBoxTest : public WidgetTest {
protected:
    // The recorder is started after the base set-up and for a single event id. That one id is what
    // makes the unchecked cast in raisedKinds valid: recording a second kind of event here would
    // need a check there.
    void SetUp() override {
        WidgetTest::SetUp();
        recordLocal({EV_UpdateReBattleFin::s_eventId});
    }
    // An event kept alive by the test, told apart by its kind.
    std::shared_ptr<GameEvent> event(int kind) {
        auto raised = EV_UpdateReBattleFin::create();
        raised->kind = kind;
        m_events.push_back(raised);
        return raised;
    }
    std::vector<MessageBox2*> boxes() { return childrenOf<MessageBox2>(m_screen); }
    std::vector<int> raisedKinds() {
        std::vector<int> kinds;
        for (const GameEvent* raised : m_raised)
            kinds.push_back(static_cast<const EV_UpdateReBattleFin*>(raised)->kind);
        return kinds;
    }

    // m_raised holds plain pointers, so the test keeps its own share of the events; without it an
    // event could be freed along with its box before raisedKinds reads it.
    std::vector<std::shared_ptr<GameEvent>> m_events;
};

TEST_F(MessageBoxTest, OneButtonBoxShowsItsTextCaptionAndSound) {
    MessageBox2* box = MessageBox2::onSetMessage("Hello", m_screen, true, "", nullptr);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getParent(), m_screen);
    EXPECT_EQ(box->getZOrder(), MessageBox2::kZOrder);
    EXPECT_EQ(box->getMessageLabel()->getString(), "Hello");
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(box), MessageBox2::kTouchPriority);
    EXPECT_EQ(box->getOkButton()->getTouchPriority(), MessageBox2::kButtonPriority);
    // takeEffects also empties the list of sounds, so the check after the tap sees the button
    // sound alone.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kOpenSound});

    tap(box->getOkButton());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    EXPECT_TRUE(m_raised.empty());
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(MessageBoxTest, EachBoxRaisesItsOwnEventOnce) {
    MessageBox2* first = MessageBox2::onSetMessage("A", m_screen, true, "", event(1));
    MessageBox2* second = MessageBox2::onSetMessage("B", m_screen, true, "", event(2));
    // OK takes the box off the screen, and the second onMessageOk below still needs a live object.
    RefPtr<MessageBox2> keepFirst(first);

    first->onMessageOk();
    EXPECT_EQ(raisedKinds(), std::vector<int>{1});
    first->onMessageOk();
    EXPECT_EQ(raisedKinds(), std::vector<int>{1}) << "an event is raised once";
    second->onMessageOk();
    EXPECT_EQ(raisedKinds(), (std::vector<int>{1, 2}));
}

// A link is opened if its scheme is http or https, in small or capital letters; the other schemes
// in the table are refused and logged, and the box then closes. The event goes out on the first OK
// in both cases.
TEST_F(MessageBoxTest, OkOpensOnlyWebLinksAndThenStaysOpen) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/vote", true}, {"http://example.org/update.apk", true},
        {"HTTPS://example.org/", true},     {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=x", false},   {"javascript:alert(1)", false},
        {"file:///sdcard/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        m_opened.clear();
        m_raised.clear();
        MessageBox2* box = MessageBox2::onSetMessage("Vote?", m_screen, true, c.link, event(9));
        tap(box->getOkButton());
        EXPECT_EQ(m_raised.size(), 1u) << "the event is raised whatever the link";
        if (c.opens) {
            EXPECT_EQ(m_opened, std::vector<std::string>{c.link});
            ASSERT_EQ(boxes().size(), 1u) << "a box with a link stays open";
            tap(box->getOkButton());
            EXPECT_EQ(m_opened.size(), 2u) << "a further OK opens the link again";
            EXPECT_EQ(m_raised.size(), 1u) << "and raises nothing";
            // The open box has to be taken away by hand, or the next row would find one box too
            // many.
            m_screen->removeChild(box);
        } else {
            EXPECT_TRUE(m_opened.empty());
            EXPECT_TRUE(boxes().empty()) << "a refused link closes as with no link";
            EXPECT_TRUE(m_log->contains(std::string("link refused, not a web link: ") + c.link));
        }
    }
}

// The third argument chooses the place: true puts the box on the given node, false on that node's
// parent. With an orphan or a null node there is no place to put it, yet a box is still returned,
// without a parent.
TEST_F(MessageBoxTest, BoxLandsOnTheNodeOrItsParent) {
    Layer* child = Layer::create();
    m_screen->addChild(child);
    MessageBox2* onParent = MessageBox2::onSetMessage("x", child, false, "", nullptr);
    EXPECT_EQ(onParent->getParent(), m_screen);

    Layer* orphan = Layer::create();
    MessageBox2* nowhere = MessageBox2::onSetMessage("x", orphan, false, "", nullptr);
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(nowhere->getParent(), nullptr);
    EXPECT_EQ(MessageBox2::onSetMessage("x", nullptr, true, "", nullptr)->getParent(), nullptr);
}

// The button stands at (100, 100), away from OK, so a tap there must end at the box: the button's
// count stays 0 and the box stays open.
TEST_F(MessageBoxTest, BoxClaimsEveryTouchBelowItsButton) {
    int pressed = 0;
    ControlButton* button = addCountingButton(100, 100, pressed);
    MessageBox2::onSetMessage("modal", m_screen, true, "", nullptr);
    tap(button);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(boxes().size(), 1u) << "a touch outside the button does not close the box";
}

}  // namespace

namespace {

// The screen under a two-button box, whose OK action reads what the box
// stored.
class AskingScreen : public Layer {
public:
    static AskingScreen* create() { return engine::create<AskingScreen>(); }
    // Runs inside the box's OK handling, so m_textSeen shows what was stored at that moment. Text
    // stored after the action would be missing from it.
    void onConfirmed(Node* node) {
        ++m_confirmed;
        m_ranOn = node;
        m_textSeen = MessageBox3::getEnteredText();
    }
    int m_confirmed = 0;
    Node* m_ranOn = nullptr;
    std::string m_textSeen;
};

class TwoButtonBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_asking = AskingScreen::create();
        m_screen->addChild(m_asking);
    }
    MessageBox3* open(const std::string& link = "", bool withEntry = false) {
        Action* action = CallFuncN::create(m_asking, &AskingScreen::onConfirmed);
        return MessageBox3::onSetMessage("Sure?", m_asking, true, action, link, withEntry);
    }
    std::vector<MessageBox3*> boxes() { return childrenOf<MessageBox3>(m_asking); }

    AskingScreen* m_asking = nullptr;
};

// The height reserved is one line more than the whole wrap widths in the text: 440 / 440 + 1 = 2
// lines, 880 / 440 + 1 = 3. At font size 20, for example, a character would be 10 wide and the
// rows 44 and 88 characters long.
TEST_F(TwoButtonBoxTest, MessageWrapsToFourHundredFortyWide) {
    MessageBox3* box = open();
    // The headless font measure: an ASCII character is half the font size wide.
    float fontSize = box->getMessageLabel()->getFontSize();
    int lineHeight = static_cast<int>(fontSize * 1.2f);
    struct Case {
        float oneLineWidth;
        int lines;
    };
    for (const Case& c : {Case{440, 2}, Case{880, 3}}) {
        SCOPED_TRACE(c.oneLineWidth);
        box->setMessage(std::string(static_cast<size_t>(c.oneLineWidth / (fontSize / 2)), 'x'));
        const Size& dimensions = box->getMessageLabel()->getDimensions();
        EXPECT_EQ(dimensions.width, MessageBox3::kWrapWidth);
        EXPECT_EQ(dimensions.height, static_cast<float>(c.lines * lineHeight));
        EXPECT_EQ(box->getMessageLabel()->getHorizontalAlignment(), TextAlignment::Center);
    }
}

TEST_F(TwoButtonBoxTest, OkRunsTheActionOnTheParentAndCloses) {
    MessageBox3* box = open();
    EXPECT_EQ(box->getZOrder(), MessageBox3::kZOrder);
    tap(box->getOkButton());
    EXPECT_EQ(m_asking->m_confirmed, 1);
    EXPECT_EQ(m_asking->m_ranOn, m_asking);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TwoButtonBoxTest, CancelClosesWithoutTheAction) {
    // The link is there to prove that Cancel ignores it; with an empty one, m_opened would be
    // empty anyway.
    MessageBox3* box = open("https://example.org/");
    takeEffects();
    tap(box->getCancelButton());
    EXPECT_EQ(m_asking->m_confirmed, 0);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
}

TEST_F(TwoButtonBoxTest, OkOpensOnlyWebLinks) {
    struct Case {
        const char* link;
        bool opensAndStays;
    };
    for (const Case& c : {Case{"https://example.org/rate", true}, Case{"intent://x#Intent;end", false}}) {
        SCOPED_TRACE(c.link);
        m_opened.clear();
        MessageBox3* box = open(c.link);
        tap(box->getOkButton());
        EXPECT_EQ(m_opened.size(), c.opensAndStays ? 1u : 0u);
        EXPECT_EQ(boxes().size(), c.opensAndStays ? 1u : 0u);
        m_asking->removeAllChildren();
    }
    // The count is not reset between rows: one run for the opened link and one for the refused
    // link make 2.
    EXPECT_EQ(m_asking->m_confirmed, 2) << "the action runs whatever the link";
}

// The entry is a child of the running scene, not of the box, so the box must take it away itself,
// both when a button closes it and when its parent removes it. Without that an edit field would
// stay on screen. A plain box has an entry too, hidden and disabled.
TEST_F(TwoButtonBoxTest, EntryShowsOnlyWhenAskedAndGoesWithTheBox) {
    MessageBox3* plain = open();
    ASSERT_TRUE(plain->getEntry());
    EXPECT_EQ(plain->getEntry()->getParent(), m_scene) << "the entry lives in the running scene";
    EXPECT_FALSE(plain->getEntry()->isVisible());
    EXPECT_FALSE(plain->getEntry()->isEnabled());
    EXPECT_FALSE(plain->getChatMark()->isVisible());
    RefPtr<EditBox> plainEntry(plain->getEntry());
    tap(plain->getCancelButton());
    EXPECT_EQ(plainEntry->getParent(), nullptr);

    MessageBox3* asking = open("", true);
    EditBox* entry = asking->getEntry();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(asking->getChatMark()->isVisible());
    EXPECT_EQ(entry->getMaxLength(), 25);
    EXPECT_EQ(entry->getTouchPriority(), MessageBox3::kButtonPriority);
    EXPECT_EQ(entry->getZOrder(), MessageBox3::kEntryZOrder);
    EXPECT_EQ(entry->getPlaceHolder(), GameRes::resGetUIMessage("ChatPlaceHolder"));
    ASSERT_TRUE(entry->typeText(std::string(30, 'a')));
    EXPECT_EQ(entry->getText(), std::string(25, 'a')) << "more than 25 characters cannot be typed";

    RefPtr<EditBox> keptEntry(entry);
    m_asking->removeChild(asking);
    frames(1);
    EXPECT_EQ(keptEntry->getParent(), nullptr) << "the entry outlived its box";
}

TEST_F(TwoButtonBoxTest, OkStoresTheTypedTextBeforeTheActionRuns) {
    // The entered text is static and outlives its box, so text from another test could otherwise
    // satisfy the checks.
    MessageBox3::reset();
    MessageBox3* box = open("", true);
    box->getEntry()->typeText(std::string(30, 'g'));
    tap(box->getOkButton());
    EXPECT_EQ(m_asking->m_textSeen, std::string(25, 'g'));
    EXPECT_EQ(MessageBox3::getEnteredText(), std::string(25, 'g'));

    MessageBox3* plain = open();
    tap(plain->getOkButton());
    EXPECT_EQ(MessageBox3::getEnteredText(), std::string(25, 'g')) << "a box without entry stores nothing";
}

// Cancel on a box over a RewardView depends on m_voteAsked: while it is false the ItemScene is
// brought up, once true the view stays. The null action does not matter to Cancel.
TEST_F(TwoButtonBoxTest, CancelOnTheResultViewSendsThePlayerToTheBagUntilTheRatingWasShown) {
    for (bool ratingShown : {false, true}) {
        SCOPED_TRACE(ratingShown ? "rating shown" : "rating not shown");
        RewardView* view = RewardView::create();
        view->m_voteAsked = ratingShown;
        showScreen(view);
        MessageBox3* box = MessageBox3::onSetMessage("No room", view, true, nullptr, "", false);
        tap(box->getCancelButton());
        EXPECT_TRUE(childrenOf<MessageBox3>(view).empty());
        frames(1);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        bool bag = running->getChildrenCount() && dynamic_cast<ItemScene*>(running->getChildren()[0]);
        EXPECT_EQ(bag, !ratingShown);
        // The bag's scene is popped so that the next round starts from the earlier one, and the
        // frame after it lets the change take effect.
        if (bag) engine::Director::getInstance()->popScene();
        frames(1);
    }
}

}  // namespace
