// The guild window drawn as a player without a guild sees it: the list of
// guilds in the panel with the create button above it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GuildTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using GuildDrawnTest = GuildTest;

Color4B pixelAt(Canvas* canvas, const Point& at) {
    return canvas->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

TEST_F(GuildDrawnTest, TheGuildListShowsItsRowsAndTheCreateButton) {
    GuildFrame* window = openFrame();
    // The count guards the fixed indices 0 and 2 used below.
    ASSERT_EQ(guildRows().size(), 3u);
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "guild.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    if (const char* keep = std::getenv("VELMORA_KEEP_SNAPSHOTS"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);

    // The canvas comes from a frame that ran with drawing on, so the flag has to be set before
    // frames(1). It is reset at the end because the Director is shared.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* canvas = director->getLastFrame();
    ASSERT_TRUE(canvas);
    const Color4B row{0x5a, 0x3f, 0x6b, 255};
    const Color4B button{0x2a, 0x6b, 0x3f, 255};
    const Color4B frameColour{0x3b, 0x2a, 0x1a, 255};
    // guildRows() runs from the bottom up: the last of the three is the top row on screen.
    GuildSingle* top = guildRows()[2];
    EXPECT_EQ(pixelAt(canvas, top->convertToWorldSpace(Point(580, 60))), row) << "the top row, in view";
    GuildSingle* lowest = guildRows()[0];
    // The same offset inside the row as for the top one, so only the place differs. The row exists
    // and has a position below the list's view; a missing row colour there shows that the list
    // clips what it draws.
    Point hidden = lowest->convertToWorldSpace(Point(580, 60));
    EXPECT_FALSE(pixelAt(canvas, hidden) == row) << "the lowest row lies outside the list, clipped";
    EXPECT_EQ(pixelAt(canvas, window->getBtnCreateGuild()->convertToWorldSpace(Point(4, 4))), button);
    EXPECT_EQ(pixelAt(canvas, window->convertToWorldSpace(Point(8, 300))), frameColour)
        << "the window's frame";
    director->setDrawsFrames(false);
}

}  // namespace
