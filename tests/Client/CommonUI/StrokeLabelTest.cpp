/*
 * Checks how an outlined text label builds its picture: the text is drawn repeatedly around a
 * small circle in the stroke colour, then once on top in the label's own colour, and a sprite
 * shows the result. The tests read the recorded draws, compare canvas pointers to tell a rebuild
 * from a call that changed nothing, and switch render textures off and on to see the label swap
 * between that sprite and the plain text node.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Client/CommonUI/StrokeLabel.h"
#include "Client/Support/ClientEngineTest.h"
#include "platform/base/Log.h"
#include "platform/nodes/RenderTexture.h"

using namespace engine;

namespace {

class StrokeLabelTest : public ClientEngineTest {
protected:
    // Availability is static state, so it is restored here: a test that stops at a failed ASSERT
    // while it is off would otherwise pass that on to the next test.
    ~StrokeLabelTest() override { RenderTexture::setAvailable(true); }
};

const Color3B kRed{255, 0, 0};
const Color3B kYellow{255, 255, 0};

// At font size 25 each ASCII character is 12.5 x 30: eight make 100 x 30.
StrokeLabel* eightCharacters(float stroke) {
    return StrokeLabel::create("ABCDEFGH", "SimHei", 25, stroke, kRed);
}

}  // namespace

TEST_F(StrokeLabelTest, OutlineIsDrawnAroundTheTextBeforeTheTextItself) {
    StrokeLabel* label = eightCharacters(2);
    label->setColor(kYellow);

    ASSERT_NE(label->getStrokeSprite(), nullptr);
    // The stroke of 2 is added on all four sides: 100 + 2 * 2 = 104 and 30 + 2 * 2 = 34, which
    // puts the centre at (52, 17).
    EXPECT_EQ(label->getContentSize(), Size(104, 34));
    EXPECT_EQ(label->getStrokeSprite()->getContentSize(), Size(104, 34));
    ASSERT_EQ(label->getChildrenCount(), 1u);
    EXPECT_EQ(label->getChildren()[0], label->getStrokeSprite());
    EXPECT_TRUE(label->getStrokeSprite()->isFlipY());
    EXPECT_FALSE(label->getStrokeSprite()->getTexture()->isAntiAlias());

    const auto& draws = label->getCanvas()->getDraws();
    // 24 outline passes, 15 degrees apart, close the circle; the 25th draw is the text.
    ASSERT_EQ(draws.size(), 25u);
    const BlendFunc additive{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
    for (int pass = 0; pass < 24; ++pass) {
        // Pass 0 lies at (52, 19) and pass 6, at 90 degrees, at (54, 17): the angle runs from the
        // y axis, hence sine for x.
        const float radians = pass * 15 * static_cast<float>(M_PI) / 180;
        EXPECT_EQ(draws[pass].color, kRed) << "pass " << pass;
        EXPECT_EQ(draws[pass].blend, additive) << "pass " << pass;
        EXPECT_NEAR(draws[pass].position.x, 52 + std::sin(radians) * 2, 1e-4) << "pass " << pass;
        EXPECT_NEAR(draws[pass].position.y, 17 + std::cos(radians) * 2, 1e-4) << "pass " << pass;
    }
    EXPECT_EQ(draws[24].color, kYellow);
    EXPECT_EQ(draws[24].blend, BlendFunc());
    EXPECT_EQ(draws[24].position, Point(52, 17));
    EXPECT_EQ(label->getLabel()->getColor(), kYellow);
}

TEST_F(StrokeLabelTest, OnlyARealChangeRebuildsThePicture) {
    StrokeLabel* label = eightCharacters(1);
    RenderTexture* first = label->getCanvas();

    label->setString("ABCDEFGH");
    label->setColor(Color3B::white());
    EXPECT_EQ(label->getCanvas(), first);

    label->setString("AB");
    EXPECT_NE(label->getCanvas(), first);
    EXPECT_EQ(label->getString(), "AB");
    // Two characters are 25 x 30, and a stroke of 1 adds 2 each way.
    EXPECT_EQ(label->getContentSize(), Size(27, 32));
    EXPECT_EQ(label->getChildrenCount(), 1u);
}

TEST_F(StrokeLabelTest, WithoutRenderTexturesThePlainLabelIsShownOnce) {
    RenderTexture::setAvailable(false);
    LogCapture log;
    StrokeLabel* label = eightCharacters(2);
    label->setString("ABCD");
    label->setString("ABCDEF");

    EXPECT_TRUE(log.contains("create render texture failed !!!!"));
    // Two more strings were set after the failed first build; a count of 1 shows that the text
    // node is not added again each time.
    ASSERT_EQ(label->getChildrenCount(), 1u);
    EXPECT_EQ(label->getChildren()[0], label->getLabel());
    EXPECT_EQ(label->getLabel()->getString(), "ABCDEF");
    EXPECT_EQ(label->getStrokeSprite(), nullptr);

    RenderTexture::setAvailable(true);
    // The switch alone changes nothing on the label; it is the next new string that builds the
    // picture and takes the plain node out.
    label->setString("ABCDEFGH");
    ASSERT_EQ(label->getChildrenCount(), 1u);
    EXPECT_EQ(label->getChildren()[0], label->getStrokeSprite());
    EXPECT_EQ(label->getLabel()->getParent(), nullptr);
}
