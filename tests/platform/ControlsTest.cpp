/*
 * Sends touches through the shared TouchDispatcher to buttons, menus, scroll views and edit boxes,
 * and checks who reacts and how. The fixture starts a scene with a Screen layer whose handlers
 * write down the events they get, and Blocker stands in for other handlers that compete for the
 * same touch. Handlers with lower priority numbers are asked first, and one that claims and
 * swallows a touch keeps it from those after it. A control takes part once it is in the running
 * scene, so the tests add it before they touch it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/controls/EditBoxDelegate.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/ScrollViewDelegate.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuItemLabel.h"
#include "platform/menus/MenuItemSprite.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {
// A screen layer that records the control events it is sent.
class Screen : public Layer {
public:
    // Each handler adds to both lists, so the same index in events and senders describes one call.
    std::vector<std::string> events;
    std::vector<Ref*> senders;
    void onButton(Ref* sender, ControlEvent event) {
        senders.push_back(sender);
        events.push_back(event == ControlEvent::TouchUpInside ? "upInside" : "other");
    }
    void onPressed(Ref* sender) {
        senders.push_back(sender);
        events.push_back("pressed");
    }
    void onMenu(Ref* sender) {
        senders.push_back(sender);
        events.push_back("menu");
    }
};

// A handler that claims every touch at a priority, as popups and overlays do.
class Blocker : public Layer {
public:
    Blocker(int priority, bool swallows) : m_priority(priority), m_swallows(swallows) {}
    int touches = 0;
    // Registration lasts as long as the layer is on stage: onExit takes back what onEnter added,
    // so a removed Blocker no longer gets touches.
    void onEnter() override {
        TouchDispatcher::getInstance()->addTargetedDelegate(this, m_priority, m_swallows);
        Layer::onEnter();
    }
    void onExit() override {
        TouchDispatcher::getInstance()->removeDelegate(this);
        Layer::onExit();
    }
    // Only the start of a touch is counted. Returning true claims it; whether later handlers still
    // see it depends on the swallow flag given at registration.
    bool onTouchBegan(Touch*) override {
        ++touches;
        return true;
    }

private:
    int m_priority;
    bool m_swallows;
};

// The texture is as large as the frame cut from it, so the sprite's natural size is w by h.
Scale9Sprite* background(float w, float h) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
        Texture2D::create(static_cast<int>(w), static_cast<int>(h)), Rect(0, 0, w, h)));
    return sprite;
}
}  // namespace

class ControlsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        screen = engine::create<Screen>();
        scene->addChild(screen);
    }
    // A 100 x 40 button centred at (200, 100).
    ControlButton* button(Node* parent) {
        // The button takes its size from the background, not from the label, and so covers x 150
        // to 250 and y 80 to 120.
        ControlButton* b = ControlButton::create(LabelTTF::create("OK", "Arial", 20), background(100, 40));
        b->setPosition(Point(200, 100));
        b->addTargetWithActionForControlEvents(screen, &Screen::onButton, ControlEvent::TouchUpInside);
        parent->addChild(b);
        return b;
    }
    Blocker* blocker(int priority, bool swallows) {
        // The constructor takes arguments, so init and autorelease are called by hand here. After
        // that the scene holds the layer, and adding it to the running scene triggers onEnter and
        // with it the registration.
        auto* b = new Blocker(priority, swallows);
        b->init();
        b->autorelease();
        scene->addChild(b);
        return b;
    }
    void tap(const Point& p) { TouchDispatcher::getInstance()->tap(p); }
    Scene* scene = nullptr;
    Screen* screen = nullptr;
};

TEST_F(ControlsTest, ButtonFiresTouchUpInsideWithItselfAsSender) {
    ControlButton* ok = button(screen);
    EXPECT_EQ(ok->getContentSize(), Size(100, 40));
    tap(Point(200, 100));
    EXPECT_EQ(screen->events, (std::vector<std::string>{"upInside"}));
    EXPECT_EQ(screen->senders, (std::vector<Ref*>{ok}));

    auto& dispatcher = *TouchDispatcher::getInstance();
    // A press makes the button grow to 1.1 times its scale. The finger then leaves it before
    // lifting, which must undo the growth without sending an event.
    dispatcher.touchBegan(0, Point(200, 100));
    EXPECT_TRUE(ok->isHighlighted());
    EXPECT_FLOAT_EQ(ok->getScale(), 1.1f);
    dispatcher.touchMoved(0, Point(400, 400));
    dispatcher.touchEnded(0, Point(400, 400));
    EXPECT_EQ(screen->events.size(), 1u) << "lifting the finger outside does not fire";
    EXPECT_FLOAT_EQ(ok->getScale(), 1.0f);
}

// A second handler for the same event is added, not put in place of the first, and both are called
// in the order they were added.
TEST_F(ControlsTest, ButtonTakesHandlersThatOnlyWantTheSender) {
    ControlButton* ok = button(screen);
    ok->addTargetWithActionForControlEvents(screen, &Screen::onPressed, ControlEvent::TouchUpInside);
    tap(Point(200, 100));
    EXPECT_EQ(screen->events, (std::vector<std::string>{"upInside", "pressed"}));
}

TEST_F(ControlsTest, ButtonRefusesTouchesWhenDisabledOrHidden) {
    // Each case switches off one of the three conditions; any one of them must be enough for a
    // refusal.
    struct Case {
        const char* name;
        bool enabled, visible, parentVisible;
    };
    const Case cases[] = {
        {"disabled", false, true, true},
        {"hidden", true, false, true},
        {"hidden ancestor", true, true, false},
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        screen->addChild(holder);
        ControlButton* b = button(holder);
        b->setEnabled(c.enabled);
        b->setVisible(c.visible);
        holder->setVisible(c.parentVisible);
        // At priority 100 this layer is asked after the button, so its count of 1 shows that the
        // button let the touch pass.
        Blocker* below = blocker(100, true);
        tap(Point(200, 100));
        EXPECT_TRUE(screen->events.empty()) << c.name;
        EXPECT_EQ(below->touches, 1) << c.name << ": the refused touch goes on";
        // Both are removed so that the next case meets only its own button and blocker.
        holder->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(ControlsTest, DefaultPrioritiesLetPopupsBlockButtonsAndMenusWorkInsidePopups) {
    // The blocker swallows what it claims, so a flag is true when that control's default priority
    // comes before blockerPriority.
    struct Case {
        const char* name;
        int blockerPriority;
        bool buttonFires;
        bool menuFires;
    };
    // The button comes before 10 but not before 1. The menu still comes before -10 and only loses
    // to -130, which is why menus work inside a modal popup.
    const Case cases[] = {
        {"screen handler at 10", 10, true, true},
        {"popup at 1", 1, false, true},
        {"modal popup at -10", -10, false, true},
        {"busy overlay at -130", -130, false, false},
    };
    for (const Case& c : cases) {
        screen->events.clear();
        ControlButton* b = button(screen);
        MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithTexture(Texture2D::create(50, 50)),
                                                      nullptr, Selector<Ref*>(screen, &Screen::onMenu));
        Menu* menu = Menu::create(item);
        // The item lies well away from the button at (200, 100), so each tap can reach only one of
        // the two.
        menu->setPosition(Point(600, 300));
        screen->addChild(menu);
        Blocker* block = blocker(c.blockerPriority, true);
        tap(Point(200, 100));
        tap(Point(600, 300));
        // The expected list follows the order of the taps: button first, then menu.
        std::vector<std::string> expected;
        if (c.buttonFires) expected.push_back("upInside");
        if (c.menuFires) expected.push_back("menu");
        EXPECT_EQ(screen->events, expected) << c.name;
        b->removeFromParent();
        menu->removeFromParent();
        block->removeFromParent();
    }
}

TEST_F(ControlsTest, TouchPrioritySetBeforeOrAfterRegistrationTakesEffect) {
    Blocker* popup = blocker(-10, true);
    ControlButton* early = ControlButton::create(LabelTTF::create("A", "Arial", 20), background(100, 40));
    early->setPosition(Point(200, 100));
    early->addTargetWithActionForControlEvents(screen, &Screen::onButton, ControlEvent::TouchUpInside);
    // Set before the button is in the scene, so the value has to be kept until it registers. At
    // -11 it is asked before the popup at -10.
    early->setTouchPriority(-11);
    screen->addChild(early);
    tap(Point(200, 100));
    EXPECT_EQ(screen->events.size(), 1u);
    // This changes a button that is already registered, so the dispatcher's order has to change as
    // well.
    early->setTouchPriority(0);
    tap(Point(200, 100));
    EXPECT_EQ(screen->events.size(), 1u);
    // A count of 1 after two taps shows that the button kept the first one from the popup and the
    // popup took the second.
    EXPECT_EQ(popup->touches, 1);
}

namespace {
struct ScrollCounter : ScrollViewDelegate {
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};
}  // namespace

TEST_F(ControlsTest, ScrollViewClaimsInsideItsViewWithoutSwallowing) {
    ScrollView* view = ScrollView::create(Size(300, 200));
    view->setPosition(Point(100, 100));
    view->setDirection(ScrollViewDirection::Vertical);
    view->setContentSize(Size(300, 600));
    // The lowest offset is view height minus content height, 200 - 600 = -400, and it shows the
    // top end of the content. The delegate is set after this, so this change is not counted.
    view->setContentOffset(view->minContainerOffset());
    ScrollCounter counter;
    view->setDelegate(&counter);
    screen->addChild(view);
    EXPECT_EQ(view->getContainer()->getParent(), view) << "the container is a direct child";
    EXPECT_EQ(view->minContainerOffset(), Point(0, -400));
    // At priority 11 the row is asked after the view. It can only see the touch if the view claims
    // without swallowing.
    Blocker* row = blocker(11, true);

    auto& dispatcher = *TouchDispatcher::getInstance();
    dispatcher.touchBegan(0, Point(150, 150));
    EXPECT_EQ(row->touches, 1) << "the row under the view sees the same touch";
    // The finger goes up by 100, taking the offset from -400 to -300; its 20 units sideways are
    // ignored. The next 400 lead to 100, past the upper bound of 0.
    dispatcher.touchMoved(0, Point(170, 250));
    EXPECT_EQ(view->getContentOffset(), Point(0, -300)) << "vertical only";
    EXPECT_TRUE(view->isDragging());
    dispatcher.touchMoved(0, Point(170, 650));
    EXPECT_EQ(view->getContentOffset(), Point(0, 100)) << "bounce lets it leave the bounds";
    dispatcher.touchEnded(0, Point(170, 650));
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0)) << "and brings it back when the finger lifts";
    // Two moves and at least one step of the way back make three.
    EXPECT_GE(counter.scrolls, 3);

    // The view covers x 100 to 400 and y 100 to 300, so this point misses it while the row still
    // counts the touch.
    dispatcher.tap(Point(50, 50));
    EXPECT_EQ(row->touches, 2);
    EXPECT_FALSE(view->isDragging()) << "outside the view nothing is claimed";
}

TEST_F(ControlsTest, ADragThatBeginsOnAButtonInAListStillScrolls) {
    ScrollView* view = ScrollView::create(Size(400, 300));
    view->setDirection(ScrollViewDirection::Vertical);
    view->setContentSize(Size(400, 900));
    // The offset becomes 300 - 900 = -600, so a child at y = 700 in the container appears at 100
    // on screen.
    view->setContentOffset(view->minContainerOffset());
    screen->addChild(view);
    ControlButton* rowButton = button(view->getContainer());
    rowButton->setPosition(Point(200, 700));  // at (200, 100) on screen

    auto& dispatcher = *TouchDispatcher::getInstance();
    dispatcher.touchBegan(0, Point(200, 100));
    // The move of 50 takes the offset from -600 to -550, and the button travels with the content
    // to y = 150.
    dispatcher.touchMoved(0, Point(200, 150));
    EXPECT_TRUE(view->isTouchMoved());
    dispatcher.touchEnded(0, Point(200, 150));
    EXPECT_EQ(view->getContentOffset(), Point(0, -550));
    // The finger was still over the button when it lifted, so whatever that release sent is thrown
    // away; only the plain tap is checked.
    screen->events.clear();
    tap(Point(200, 150));
    EXPECT_EQ(screen->events, (std::vector<std::string>{"upInside"}))
        << "a plain tap still reaches the button";
    // The moved flag belongs to a single touch, and the tap's new touch has cleared it.
    EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ControlsTest, ScrollViewWithoutBounceStaysInBounds) {
    ScrollView* view = ScrollView::create(Size(300, 200));
    view->setDirection(ScrollViewDirection::Horizontal);
    view->setBounceable(false);
    view->setContentSize(Size(900, 200));
    // The allowed x range is 300 - 900 = -600 up to 0. So 50 becomes 0 and -1000 becomes -600, and
    // y stays 0 because the content is no taller than the view.
    view->setContentOffset(Point(50, 0));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    view->setContentOffset(Point(-1000, 30));
    EXPECT_EQ(view->getContentOffset(), Point(-600, 0));
    screen->addChild(view);
    view->setContentOffset(Point(-300, 0), true);
    // 0.15 s at 60 frames a second is 9 frames.
    frames(9);
    EXPECT_EQ(view->getContentOffset(), Point(-300, 0)) << "animated over 0.15 s";
}

TEST_F(ControlsTest, AScrollViewSwitchedOffDuringATouchTakesTheNextOne) {
    ScrollView* view = ScrollView::create(Size(300, 200));
    view->setDirection(ScrollViewDirection::Horizontal);
    view->setBounceable(false);
    view->setContentSize(Size(900, 200));
    screen->addChild(view);
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(0, Point(200, 100));
    // Switching off in the middle of a touch has to drop the finger being followed as well;
    // otherwise isDragging would stay true after it lifts.
    view->setTouchEnabled(false);
    touches->touchMoved(0, Point(150, 100));
    touches->touchEnded(0, Point(150, 100));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0)) << "off, the view follows no finger";
    EXPECT_FALSE(view->isDragging());

    view->setTouchEnabled(true);
    // A different touch id starts afresh, and moving 50 to the left gives an offset of -50.
    touches->touchBegan(1, Point(200, 100));
    touches->touchMoved(1, Point(150, 100));
    touches->touchEnded(1, Point(150, 100));
    EXPECT_EQ(view->getContentOffset(), Point(-50, 0)) << "on again, the next touch scrolls";
}
namespace {
// Writes the callbacks into one list, so that their order can be checked as well as their number.
struct EditJournal : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed " + text);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};
}  // namespace

TEST_F(ControlsTest, EditBoxTakesTypedTextUpToItsMaximumLength) {
    EditBox* box = EditBox::create(Size(510, 40), background(30, 30));
    box->setMaxLength(5);
    box->setPlaceHolder("ChatPlaceHolder");
    box->setReturnType(KeyboardReturnType::Done);
    box->setInputMode(EditBoxInputMode::SingleLine);
    // The numbers behind these names are fixed here, so reordering either enum makes the test
    // fail.
    EXPECT_EQ(static_cast<int>(box->getReturnType()), 1);
    EXPECT_EQ(static_cast<int>(box->getInputMode()), 6);
    EditJournal journal;
    box->setDelegate(&journal);
    box->setPosition(Point(300, 300));
    scene->addChild(box);
    EXPECT_EQ(box->getDisplayedText(), "ChatPlaceHolder");
    // The background is made at 30 x 30 and must be stretched to the size of the box.
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(510, 40));

    // The limit counts characters, not bytes: the accented letter takes two bytes, so the five
    // characters kept are six bytes long. The hex escape ends at the l, which is no hex digit; a
    // letter from a to f there would be read as part of it.
    EXPECT_TRUE(box->typeText("h\xC3\xA9llo world"));
    EXPECT_EQ(box->getText(), "h\xC3\xA9llo");
    EXPECT_EQ(journal.events, (std::vector<std::string>{"begin", "changed h\xC3\xA9llo", "end", "return"}));

    box->setEnabled(false);
    // A disabled box refuses typing and keeps its earlier text.
    EXPECT_FALSE(box->typeText("other"));
    EXPECT_EQ(box->getText(), "h\xC3\xA9llo");
}

TEST_F(ControlsTest, TappingAnEditBoxOpensTheKeyboardAndPasswordsAreMasked) {
    EditBox* box = EditBox::create(Size(200, 40), background(30, 30));
    box->setPosition(Point(300, 300));
    scene->addChild(box);
    // The box covers x 200 to 400 and y 280 to 320, so this tap misses it and must not start
    // editing.
    tap(Point(10, 10));
    EXPECT_FALSE(box->isEditing());
    tap(Point(300, 300));
    EXPECT_TRUE(box->isEditing());
    box->setInputFlag(EditBoxInputFlag::Password);
    box->setText("secret");
    // Masking changes only what is shown, one star for each character; getText still returns the
    // real text.
    EXPECT_EQ(box->getDisplayedText(), "******");
    EXPECT_EQ(box->getText(), "secret");
    // Leaving the scene while editing has to end the editing too.
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
}

// The press factor has to multiply each axis on its own. Setting a single scale of 1.1 would turn
// a mirrored -1 into 1.1 and flip the picture, where -1.1 is right; a stretched 2 by 0.5 becomes
// 2.2 by 0.55.
TEST_F(ControlsTest, APressedMirroredButtonOrItemStaysMirrored) {
    struct Case {
        const char* name;
        float scaleX, scaleY;
    };
    const Case cases[] = {{"mirrored", -1, 1}, {"flipped", 1, -1}, {"stretched", 2, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlButton* ok = button(screen);
        ok->setScaleX(c.scaleX);
        ok->setScaleY(c.scaleY);
        ok->setHighlighted(true);
        EXPECT_FLOAT_EQ(ok->getScaleX(), c.scaleX * 1.1f);
        EXPECT_FLOAT_EQ(ok->getScaleY(), c.scaleY * 1.1f);
        ok->setHighlighted(false);
        // The comparison is exact here, unlike above: the old scale must be put back as it was,
        // since dividing the factor out again could leave a rounding error.
        EXPECT_EQ(ok->getScaleX(), c.scaleX);
        EXPECT_EQ(ok->getScaleY(), c.scaleY);

        MenuItemLabel* item = MenuItemLabel::create(LabelTTF::create("Go", "Arial", 20));
        item->setScaleX(c.scaleX);
        item->setScaleY(c.scaleY);
        // The item is not in the scene and is selected directly, without a touch. Its factor is
        // 1.2, against 1.1 for the button.
        item->selected();
        EXPECT_FLOAT_EQ(item->getScaleX(), c.scaleX * 1.2f);
        EXPECT_FLOAT_EQ(item->getScaleY(), c.scaleY * 1.2f);
        item->unselected();
        EXPECT_EQ(item->getScaleX(), c.scaleX);
        EXPECT_EQ(item->getScaleY(), c.scaleY);
        ok->removeFromParent();
    }
}
