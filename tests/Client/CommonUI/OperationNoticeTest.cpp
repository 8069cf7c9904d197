/*
 * Feeds XML notices to an operation notice popup and measures the labels it builds from them,
 * using the fixed character widths of the headless font. A test goes through setNotice, which
 * parses the text and passes the document on, then reads the labels under the paragraphs node and
 * the scroll area around them. SetNotice also sets the title and shows the popup, unless the
 * document has no notice or the popup was closed beforehand. Touches are claimed while the popup
 * is visible.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// At the headless font measure a size-20 line is 24 high and each ASCII
// character 10 wide, so a paragraph of n characters, wrapped to 330, is
// 24 + (10 n x 24) / 330 high: 9 characters 30, 22 characters 40, 36
// characters 50.
std::string paragraph(int characters, const char* attributes = "Size=\"20\"") {
    return std::string("<File ") + attributes + ">" + std::string(static_cast<size_t>(characters), 'n') +
           "</File>";
}

class OperationNoticeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_notice = OperationNotice::Load();
        ASSERT_TRUE(m_notice);
        m_notice->setPosition(300, 300);
        m_screen->addChild(m_notice);
    }
    // The outcome of Parse is not looked at, so a text that fails to parse still reaches
    // SetNotice; the test of documents without a notice relies on that.
    void setNotice(const std::string& body, const std::string& title = "") {
        TiXmlDocument doc;
        doc.Parse(body.c_str());
        m_notice->SetNotice(doc, title);
    }
    std::vector<LabelTTF*> labels() { return childrenOf<LabelTTF>(m_notice->getParagraphs()); }
    // Where the top of a paragraph stands in the scroll area's view.
    float topInView(LabelTTF* label) {
        // A label is anchored at its top left corner, so the sum of the three heights is its upper
        // edge. For the first label at rest that equals the view height, 70 in the short notice
        // and 330 in the long one.
        return m_notice->getScrollArea()->getContentOffset().y + m_notice->getParagraphs()->getPositionY() +
               label->getPositionY();
    }

    OperationNotice* m_notice = nullptr;
};

TEST_F(OperationNoticeTest, LoadedPopupShowsItsCaptions) {
    EXPECT_EQ(m_notice->getTheme()->getString(), GameRes::resGetUIMessage("OperationNotice2"));
    EXPECT_EQ(m_notice->getOkButton()->getTouchPriority(), OperationNotice::kControlPriority);
    EXPECT_EQ(m_notice->getScrollArea()->getTouchPriority(), OperationNotice::kControlPriority);
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(m_notice), OperationNotice::kTouchPriority);
}

TEST_F(OperationNoticeTest, ParagraphsStackUnderEachOtherFromTheTop) {
    // Cleared first, so that the true read back at the end must come from SetNotice.
    DC()->setNoticeShown(false);
    takeEffects();
    setNotice(
        "<r><Notice><Title Size=\"20\">" + std::string(9, 't') + "</Title>" + paragraph(22) + "</Notice></r>",
        "News");
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kOpenSound});
    EXPECT_EQ(m_notice->getTheme()->getString(), "News");
    ASSERT_EQ(labels().size(), 2u);
    EXPECT_EQ(labels()[0]->getContentSize().height, 30);
    EXPECT_EQ(labels()[1]->getContentSize().height, 40);
    EXPECT_EQ(labels()[0]->getPosition(), Point(0, 0));
    EXPECT_EQ(labels()[1]->getPosition(), Point(0, -30));
    ScrollView* area = m_notice->getScrollArea();
    EXPECT_EQ(area->getViewSize(), Size(330, 70));
    EXPECT_EQ(area->getContentSize(), Size(330, 70));
    // The area hangs from a fixed top edge: 150 + 70 = 220 here and -110 + 330 = 220 for the long
    // notice, so a taller notice grows downwards.
    EXPECT_EQ(area->getPosition(), Point(-42, 150));
    EXPECT_EQ(topInView(labels()[0]), 70) << "the first line shows at the top of the area";
    EXPECT_TRUE(DC()->isNoticeShown());
    EXPECT_TRUE(m_notice->isVisible());
}

// Ten paragraphs of 36 characters at 50 each make 500. The view stops growing at 330, so the
// offset reaches down to 330 - 500 = -170.
TEST_F(OperationNoticeTest, LongNoticeScrollsAndStartsAtTheTop) {
    std::string files;
    for (int i = 0; i < 10; ++i) files += paragraph(36);
    setNotice("<r><Notice>" + files + "</Notice></r>");
    ScrollView* area = m_notice->getScrollArea();
    EXPECT_EQ(area->getContentSize(), Size(330, 500));
    EXPECT_EQ(area->getViewSize(), Size(330, 330));
    EXPECT_EQ(area->getPosition(), Point(-42, -110));
    EXPECT_EQ(area->minContainerOffset().y, -170) << "170 points to scroll";
    EXPECT_EQ(topInView(labels().at(0)), 330);
}

// A block's title comes first even where a File stands before it in the XML, as with "a" and
// "first". Extra is not named Notice but follows one, and its file is shown too.
TEST_F(OperationNoticeTest, EveryNoticeBlockAndItsFilesInOrder) {
    setNotice(
        "<r><Other/><Notice><File>a</File><Title>first</Title><File>b</File></Notice>"
        "<Notice><Title>second</Title><File>c</File></Notice><Extra><File>d</File></Extra></r>");
    std::vector<std::string> texts;
    for (LabelTTF* label : labels()) texts.push_back(label->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "a", "b", "second", "c", "d"}));
}

// A missing size becomes 24 and a missing colour channel 255. Values out of range are cut to the
// nearest limit: 300 to 255 and -5 to 0.
TEST_F(OperationNoticeTest, ParagraphSizeAndColourWithDefaultsAndLimits) {
    struct Case {
        const char* attributes;
        float size;
        Color3B colour;
    };
    const Case cases[] = {
        {"Size=\"30\" colorR=\"255\" colorG=\"0\" colorB=\"0\"", 30, {255, 0, 0}},
        {"", 24, {255, 255, 255}},
        {"colorG=\"128\"", 24, {255, 128, 255}},
        {"colorR=\"300\" colorG=\"-5\" colorB=\"7\"", 24, {255, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        setNotice(std::string("<r><Notice>") + paragraph(3, c.attributes) + "</Notice></r>");
        // One label per round shows that a new notice replaces the paragraphs of the one before.
        ASSERT_EQ(labels().size(), 1u);
        EXPECT_EQ(labels()[0]->getFontSize(), c.size);
        EXPECT_EQ(labels()[0]->getFontName(), OperationNotice::kFont);
        EXPECT_EQ(labels()[0]->getColor(), c.colour);
        EXPECT_EQ(labels()[0]->getDimensions().width, 330);
        EXPECT_EQ(labels()[0]->getAnchorPoint(), Point(0, 1));
    }
}

TEST_F(OperationNoticeTest, DocumentWithoutNoticeKeepsThePopupAsItWas) {
    setNotice("<r><Notice>" + paragraph(9) + "</Notice></r>", "Rules");
    Node* shown = m_notice->getParagraphs();
    // Hidden beforehand, so that a call which wrongly showed the popup would be noticed.
    m_notice->setVisible(false);
    for (const char* body : {"", "<r/>", "<r><File>x</File></r>", "not xml <"}) {
        SCOPED_TRACE(body);
        setNotice(body, "Later");
        EXPECT_EQ(m_notice->getParagraphs(), shown);
        EXPECT_FALSE(m_notice->isVisible());
        EXPECT_EQ(m_notice->getTheme()->getString(), "Later") << "the title still changes";
    }
}

TEST_F(OperationNoticeTest, NoticeClosedBeforeItArrivesStaysHidden) {
    // The closed mark holds back the showing but not the content: clearing it later makes the
    // popup visible without a second SetNotice.
    m_notice->setNoticeClose(true);
    setNotice("<r><Notice>" + paragraph(9) + "</Notice></r>");
    EXPECT_FALSE(m_notice->isVisible());
    m_notice->setNoticeClose(false);
    EXPECT_TRUE(m_notice->isVisible());
}

TEST_F(OperationNoticeTest, VisibleNoticeClaimsTouchesAndOkHidesIt) {
    int pressed = 0;
    // The button is at (800, 100), far from the popup at (300, 300), so the claim is tested well
    // outside the popup's own place.
    ControlButton* below = addCountingButton(800, 100, pressed);
    setNotice("<r><Notice>" + paragraph(9) + "</Notice></r>");

    tap(below);
    EXPECT_EQ(pressed, 0) << "a visible notice claims the touch";
    takeEffects();
    tap(m_notice->getOkButton());
    EXPECT_FALSE(m_notice->isVisible());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    EXPECT_EQ(m_notice->getParent(), m_screen) << "the popup stays in the screen";
    tap(below);
    EXPECT_EQ(pressed, 1) << "a hidden notice lets touches through";
}

}  // namespace
