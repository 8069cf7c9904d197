#include <gtest/gtest.h>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/controls/ControlButton.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

class MessageBoxTest : public WidgetTest {
protected:
    std::shared_ptr<GameEvent> event(int kind) {
        auto raised = EV_UpdateReBattleFin::create();
        raised->kind = kind;
        return raised;
    }
    std::vector<MessageBox2*> boxes() { return childrenOf<MessageBox2>(m_screen); }
    std::vector<int> raisedKinds() {
        std::vector<int> kinds;
        for (auto& raised : m_raised) kinds.push_back(static_cast<EV_UpdateReBattleFin&>(*raised).kind);
        return kinds;
    }
};

TEST_F(MessageBoxTest, OneButtonBoxShowsItsTextCaptionAndSound) {
    MessageBox2* box = MessageBox2::onSetMessage("Hello", m_screen, true, "", nullptr);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getParent(), m_screen);
    EXPECT_EQ(box->getZOrder(), MessageBox2::kZOrder);
    EXPECT_EQ(box->getMessageLabel()->getString(), "Hello");
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(box), MessageBox2::kTouchPriority);
    EXPECT_EQ(box->getOkButton()->getTouchPriority(), MessageBox2::kButtonPriority);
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
    RefPtr<MessageBox2> keepFirst(first);

    first->onMessageOk();
    EXPECT_EQ(raisedKinds(), std::vector<int>{1});
    first->onMessageOk();
    EXPECT_EQ(raisedKinds(), std::vector<int>{1}) << "an event is raised once";
    second->onMessageOk();
    EXPECT_EQ(raisedKinds(), (std::vector<int>{1, 2}));
}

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
            m_screen->removeChild(box);
        } else {
            EXPECT_TRUE(m_opened.empty());
            EXPECT_TRUE(boxes().empty()) << "a refused link closes as with no link";
            EXPECT_TRUE(m_log.contains(std::string("link refused, not a web link: ") + c.link));
        }
    }
}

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

TEST_F(MessageBoxTest, BoxClaimsEveryTouchBelowItsButton) {
    int pressed = 0;
    ControlButton* button = ControlButton::create("Go", "Arial", 20);
    button->setPreferredSize(Size(100, 50));
    button->setPosition(100, 100);
    button->addTargetWithActionForControlEvents(
        Control::Handler(std::function<void(Ref*, ControlEvent)>([&](Ref*, ControlEvent) { ++pressed; })),
        ControlEvent::TouchUpInside);
    m_screen->addChild(button);
    MessageBox2::onSetMessage("modal", m_screen, true, "", nullptr);
    tap(button);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(boxes().size(), 1u) << "a touch outside the button does not close the box";
}

}  // namespace
