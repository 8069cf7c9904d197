// The picture list and what the build makes of it: real files the engine
// loads as sprites, sheet frames, fonts and particle systems.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PictureList.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/PictureCache.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

// Gives each test an empty folder of its own and engine singletons reset both before and after, so
// pictures, frames and search paths set up by one test are not found by the next.
class PictureListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array rather than a pointer to the literal, because mkdtemp writes the final name
        // over the X's.
        char pattern[] = "/tmp/picture-list-XXXXXX";
        m_folder = std::string(::mkdtemp(pattern)) + "/";
        resetEngine();
    }
    void TearDown() override {
        // Resets the engine while the folder still exists, so its caches and paths are let go
        // before the files vanish.
        resetEngine();
        std::filesystem::remove_all(m_folder);
    }
    static void resetEngine() {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->reset();
        TextureCache::getInstance()->reset();
        PictureCache::getInstance()->reset();
        FileUtils::getInstance()->reset();
    }
    // Ends in a slash, so tests append names to it directly.
    std::string m_folder;
};

TEST_F(PictureListTest, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"picture a.png 10x", "line 1: picture <file> <w>x<h>"},
        {"\npicture a.png 0x10", "line 2: picture <file> <w>x<h>"},
        {"picture a.png 10x10 red", "line 1: a colour is #rrggbb"},
        {"frame f.png 0 0 4 4", "line 1: a frame follows its sheet"},
        {"sheet s.plist s.png 8x8\n  frame f.png 4 4 8 8", "line 2: frame f.png lies outside its sheet"},
        {"font f.fnt f.png", "line 1: font <file> <picture> <size>"},
        {"texture t.png", "line 1: unknown kind \"texture\""},
        {"picture a.png 10x10 #102030 extra", "line 1: unexpected \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new list for every case, so a sheet read in one cannot make a lone frame valid in
        // another.
        PictureList list;
        std::string error;
        EXPECT_FALSE(list.read(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    PictureList list;
    std::string error;
    EXPECT_TRUE(list.read("# a comment\n\npicture a.png 10x20 #ff0000\n", error)) << error;
    // The comment and the blank line add no entry. Asserted, since the lines below index into the
    // list.
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries()[0].size, Size(10, 20));
    EXPECT_EQ(list.entries()[0].color, (Color3B{255, 0, 0}));
}

TEST_F(PictureListTest, WrittenFilesLoadAsTheirKinds) {
    PictureList list;
    std::string error;
    ASSERT_TRUE(
        list.read("picture ui/box.png 30x20 #0000ff\n"
                  "sheet ui/UI1.plist ui/UI1.png 64x32\n"
                  "  frame btn_ok.png 0 0 32 32\n"
                  "  frame btn_no.png 32 0 32 32\n"
                  "font font/gameFont.fnt font/gameFont.png 24\n"
                  "particle effect/explode.plist effect/explode.png\n",
                  error))
        << error;
    // Writes into a subfolder named like the search path set below, so the files are found the way
    // the engine looks them up, by resource root plus search path.
    ASSERT_TRUE(list.writeAll(m_folder + "iphonehd", error)) << error;
    FileUtils::getInstance()->setResourceRoot(m_folder);
    FileUtils::getInstance()->setSearchPaths({"iphonehd"});

    Sprite* box = Sprite::create("ui/box.png");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), Size(30, 20));
    // The canvas is the size of the picture and the sprite sits at its middle, so the picture
    // reaches the corner sampled below.
    Canvas canvas(30, 20);
    box->setPosition(Point(15, 10));
    box->visit(canvas);
    Color4B corner = canvas.pixel(1, 1);
    EXPECT_EQ(corner.b, 255) << "a real PNG of the listed colour";
    // Blue and red are both checked so that swapped channels would show.
    EXPECT_EQ(corner.r, 0);

    // The sheet has to be registered first, as the sprite below is looked up by frame name alone.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/UI1.plist");
    Sprite* button = Sprite::createWithSpriteFrameName("btn_no.png");
    ASSERT_TRUE(button);
    // The second frame is used because its rectangle starts at 32: neither the whole 64x32 sheet
    // nor a rectangle starting at 0 would match.
    EXPECT_EQ(button->getTextureRect(), Rect(32, 0, 32, 32));

    LabelBMFont* label = LabelBMFont::create("12", "font/gameFont.fnt");
    EXPECT_EQ(label->getFontSize(), 24);

    ParticleSystem* particles = ParticleSystem::create("effect/explode.plist");
    ASSERT_TRUE(particles);
    // The effect has to find the picture named beside it on its list line.
    EXPECT_TRUE(particles->getTexture());

    // Created before the lookup so that the message it logs is captured.
    LogCapture log;
    EXPECT_FALSE(Sprite::create("ui/not_listed.png")) << "a name not in the list stays missing";
    EXPECT_TRUE(log.contains("ui/not_listed.png not found"));
}

// Checks files that the build has already produced; nothing is written here, so the result depends
// on the build having run with the current list.
TEST_F(PictureListTest, TheBuildWroteTheShippedListUnderTheLaunchsArtFolder) {
    std::ifstream in(std::string(VELMORA_RESOURCES) + "pictures.list");
    std::stringstream text;
    text << in.rdbuf();
    PictureList list;
    std::string error;
    ASSERT_TRUE(list.read(text.str(), error)) << error;
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(list.entries().empty());

    // The default resource root is the build's; the launch names its art
    // folder relative to it.
    FileUtils::getInstance()->setSearchPaths({"..\\Resources\\iphonehd"});
    for (const PictureList::Entry& entry : list.entries()) {
        SCOPED_TRACE(entry.file);
        std::string path = FileUtils::getInstance()->fullPathForFilename(entry.file);
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(path));
        // Entries of other kinds are checked for existence only; plain pictures are also loaded
        // and compared with the listed size.
        if (entry.kind == PictureList::Entry::Kind::Picture) {
            Texture2D* texture = TextureCache::getInstance()->addImage(entry.file);
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->getContentSize(), entry.size);
            // A texture of the right size is not enough: the cache must also yield pixels for it.
            EXPECT_TRUE(PictureCache::getInstance()->pictureOf(texture)) << "decodes as a PNG";
        }
    }
}

}  // namespace
