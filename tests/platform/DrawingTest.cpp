// Frames drawn into pictures: what shows at a few points of small scenes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "EngineTest.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// A PNG read back from disk; pixels in the engine's coordinates (y up).
class Picture {
public:
    explicit Picture(const std::string& path)
        : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(m_surface); }
    bool ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    int height() const { return cairo_image_surface_get_height(m_surface); }
    Color4B at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        int stride = cairo_image_surface_get_stride(m_surface);
        std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + (height() - 1 - y) * stride + x * 4);
        return Color4B{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                       static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
    }

private:
    cairo_surface_t* m_surface;
};

bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace

class DrawingTest : public EngineTest {
protected:
    // A real PNG: its left half in one colour, its right half in another.
    std::string writePicture(const std::string& name, int width, int height, const Color4B& left,
                             const Color4B& right) {
        Canvas canvas(width, height);
        canvas.fillRect(Rect(0, 0, width / 2.0f, static_cast<float>(height)), Color3B{left.r, left.g, left.b},
                        255);
        canvas.fillRect(Rect(width / 2.0f, 0, width / 2.0f, static_cast<float>(height)),
                        Color3B{right.r, right.g, right.b}, 255);
        EXPECT_TRUE(canvas.writePng(folder() + name));
        return name;
    }

    // Draws the running scene into a PNG and reads it back.
    std::unique_ptr<Picture> shoot() {
        std::string path = folder() + "frame.png";
        EXPECT_TRUE(Director::getInstance()->snapshot(path));
        auto picture = std::make_unique<Picture>(path);
        EXPECT_TRUE(picture->ok());
        return picture;
    }

    void expectAt(const Picture& picture, int x, int y, const Color4B& expected, const char* what,
                  int tolerance = 3) {
        Color4B seen = picture.at(x, y);
        EXPECT_TRUE(near(seen, expected, tolerance))
            << what << " at (" << x << ", " << y << "): " << describe(seen) << ", expected "
            << describe(expected);
    }
};

TEST_F(DrawingTest, ARedLayerAPlaceholderBoxAndALabelsInk) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(kRed));
    writePng("missing_art.png", 100, 60);
    Sprite* box = Sprite::create("missing_art.png");
    ASSERT_TRUE(box);
    box->setPosition(Point(200, 200));
    scene->addChild(box);
    LabelTTF* label = LabelTTF::create("HELLO", "Arial", 40);
    label->setPosition(Point(600, 400));
    scene->addChild(label);

    auto picture = shoot();
    EXPECT_EQ(picture->width(), 960);
    EXPECT_EQ(picture->height(), 640);
    expectAt(*picture, 10, 10, kRed, "the layer");
    expectAt(*picture, 900, 600, kRed, "the layer");
    expectAt(*picture, 160, 220, Color4B{128, 128, 128, 255},
             "the placeholder box of a picture that cannot be read");
    expectAt(*picture, 260, 200, kRed, "beside the box");

    Rect ink = label->getBoundingBox();
    int white = 0, outside = 0;
    for (int y = 340; y < 460; ++y) {
        for (int x = 500; x < 700; ++x) {
            if (near(picture->at(x, y), kRed, 40)) continue;
            (ink.containsPoint(Point(x + 0.5f, y + 0.5f)) ? white : outside)++;
        }
    }
    EXPECT_GT(white, 150) << "the label's ink inside its box";
    EXPECT_EQ(outside, 0) << "and none outside it";
}

TEST_F(DrawingTest, PicturesFollowPositionScaleRotationAnchorAndFlips) {
    // A 40 x 20 picture, blue on its left, green on its right, drawn
    // centred at (200, 200) twice its size: x 160-240 unless turned.
    struct Case {
        const char* name;
        bool flipX;
        float scaleX, rotation;
        Point anchor;
        Color4B left, right;
        Point leftPoint, rightPoint;
    };
    const Case cases[] = {
        {"plain", false, 2, 0, {0.5f, 0.5f}, kBlue, kGreen, {165, 200}, {235, 200}},
        {"flipped", true, 2, 0, {0.5f, 0.5f}, kGreen, kBlue, {165, 200}, {235, 200}},
        {"mirrored by scale", false, -2, 0, {0.5f, 0.5f}, kGreen, kBlue, {165, 200}, {235, 200}},
        {"turned half round", false, 2, 180, {0.5f, 0.5f}, kGreen, kBlue, {165, 200}, {235, 200}},
        {"turned a quarter clockwise", false, 2, 90, {0.5f, 0.5f}, kBlue, kGreen, {200, 235}, {200, 165}},
        {"anchored at its corner", false, 2, 0, {0, 0}, kBlue, kGreen, {205, 220}, {275, 220}},
    };
    std::string name = writePicture("halves.png", 40, 20, kBlue, kGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->reset();
        Scene* scene = runScene();
        Sprite* sprite = Sprite::create(name);
        ASSERT_TRUE(sprite);
        sprite->setPosition(Point(200, 200));
        sprite->setAnchorPoint(c.anchor);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(2);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        scene->addChild(sprite);
        auto picture = shoot();
        expectAt(*picture, static_cast<int>(c.leftPoint.x), static_cast<int>(c.leftPoint.y), c.left,
                 "first half");
        expectAt(*picture, static_cast<int>(c.rightPoint.x), static_cast<int>(c.rightPoint.y), c.right,
                 "second half");
        expectAt(*picture, 300, 300, kBlack, "background");
    }
}

TEST_F(DrawingTest, OpacityColourAndCascadingTints) {
    Scene* scene = runScene();
    LayerColor* half = LayerColor::create(Color4B{255, 255, 255, 128}, 100, 100);
    scene->addChild(half);
    std::string name =
        writePicture("white.png", 20, 20, Color4B{255, 255, 255, 255}, Color4B{255, 255, 255, 255});
    Node* parent = Node::create();
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B{255, 0, 0});
    parent->setPosition(Point(300, 300));
    scene->addChild(parent);
    Sprite* tinted = Sprite::create(name);
    parent->addChild(tinted);
    Sprite* faded = Sprite::create(name);
    faded->setPosition(Point(500, 300));
    faded->setOpacity(0);
    scene->addChild(faded);

    auto picture = shoot();
    expectAt(*picture, 50, 50, Color4B{128, 128, 128, 255}, "half-transparent white over black");
    expectAt(*picture, 300, 300, kRed, "white tinted by a cascading red parent");
    expectAt(*picture, 500, 300, kBlack, "a transparent sprite");
}

TEST_F(DrawingTest, ClippingShowsChildrenOnlyInsideTheStencilOrOutsideWhenInverted) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        Director::getInstance()->reset();
        Scene* scene = runScene();
        ClippingNode* clip = ClippingNode::create(LayerColor::create(kRed, 100, 100));
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(kBlue, 400, 400));
        scene->addChild(clip);
        auto picture = shoot();
        expectAt(*picture, 50, 50, inverted ? kBlack : kBlue, "inside the stencil");
        expectAt(*picture, 200, 200, inverted ? kBlue : kBlack, "outside the stencil");
    }
}

TEST_F(DrawingTest, AScrollViewShowsItsContentOnlyInsideItsView) {
    Scene* scene = runScene();
    ScrollView* list = ScrollView::create(Size(100, 100));
    list->getContainer()->addChild(LayerColor::create(kGreen, 300, 300));
    list->setPosition(Point(100, 100));
    scene->addChild(list);
    auto picture = shoot();
    expectAt(*picture, 150, 150, kGreen, "inside the view");
    expectAt(*picture, 250, 150, kBlack, "beyond the view");
}

TEST_F(DrawingTest, ProgressTimersShowTheirPart) {
    struct Case {
        const char* name;
        ProgressTimerType type;
        Point midpoint, rate;
        float percentage;
        Point shown, hidden;
    };
    // A 100 x 100 bar centred at (200, 200): x and y 150-250.
    const Case cases[] = {
        {"bar from the left", ProgressTimerType::Bar, {0, 0.5f}, {1, 0}, 50, {160, 200}, {240, 200}},
        {"bar from the bottom", ProgressTimerType::Bar, {0.5f, 0}, {0, 1}, 25, {200, 160}, {200, 190}},
        {"radial quarter", ProgressTimerType::Radial, {0.5f, 0.5f}, {1, 1}, 25, {230, 230}, {170, 230}},
    };
    std::string name = writePicture("bar.png", 100, 100, kGreen, kGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->reset();
        Scene* scene = runScene();
        ProgressTimer* bar = ProgressTimer::create(Sprite::create(name));
        bar->setType(c.type);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        bar->setPosition(Point(200, 200));
        scene->addChild(bar);
        auto picture = shoot();
        expectAt(*picture, static_cast<int>(c.shown.x), static_cast<int>(c.shown.y), kGreen, "shown");
        expectAt(*picture, static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y), kBlack, "hidden");
    }
}

TEST_F(DrawingTest, NineSliceKeepsItsCornersAndStretchesItsCentre) {
    // 30 x 30: a blue frame of 10 around a green centre.
    Canvas art(30, 30);
    art.clear(kBlue);
    art.fillRect(Rect(10, 10, 10, 10), Color3B{0, 255, 0}, 255);
    ASSERT_TRUE(art.writePng(folder() + "frame.png"));
    Scene* scene = runScene();
    Scale9Sprite* panel = Scale9Sprite::create("frame.png");
    ASSERT_TRUE(panel);
    panel->setPreferredSize(Size(200, 100));
    panel->setAnchorPoint(Point(0, 0));
    panel->setPosition(Point(100, 100));
    scene->addChild(panel);
    auto picture = shoot();
    expectAt(*picture, 105, 105, kBlue, "a corner keeps its size");
    expectAt(*picture, 115, 150, kGreen, "the centre stretches");
    expectAt(*picture, 200, 195, kBlue, "the top edge keeps its thickness");
    expectAt(*picture, 295, 150, kBlue, "the right edge");
}

TEST_F(DrawingTest, ACrossFadeShowsBothScenes) {
    Scene* a = runScene();
    a->addChild(LayerColor::create(kRed));
    Scene* b = Scene::create();
    b->addChild(LayerColor::create(kBlue));
    Director::getInstance()->replaceScene(TransitionCrossFade::create(1, b));
    frames(31);
    auto picture = shoot();
    expectAt(*picture, 480, 320, Color4B{127, 0, 127, 255}, "halfway", 8);
    frames(30);
    picture = shoot();
    expectAt(*picture, 480, 320, kBlue, "done");
}

TEST_F(DrawingTest, FramesAreDrawnOnlyWhenAskedFor) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(kGreen));
    frames(1);
    EXPECT_FALSE(Director::getInstance()->getLastFrame());
    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    ASSERT_TRUE(Director::getInstance()->getLastFrame());
    EXPECT_TRUE(near(Director::getInstance()->getLastFrame()->pixel(10, 10), kGreen));
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_FALSE(Director::getInstance()->getLastFrame());
    EXPECT_FALSE(Director::getInstance()->snapshot(folder() + "no/such/folder/frame.png"));
}
