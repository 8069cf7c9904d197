/*
 * Checks when a file memo parses a file again and when it answers with the value it kept. The
 * fixture's memo counts its parses, so a test tells a kept value from a fresh one by that count
 * and not by the text alone. Tests write into the fixture's folder, set file times where age
 * matters, then ask for the same path again. The last test goes through the layout reader instead
 * and judges by the node widths that come out.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <optional>
#include <string>

#include "EngineTest.h"
#include "platform/base/Log.h"
#include "platform/files/FileMemo.h"
#include "platform/layout/LayoutReader.h"
#include "platform/nodes/Node.h"

using namespace engine;

class FileMemoTest : public EngineTest {
protected:
    // A memo that counts its reads and refuses the text "refuse".
    FileMemo<std::string> memo{[this](const std::string& bytes) -> std::optional<std::string> {
        // Counted ahead of the refusal check, so a refused text counts as a read too.
        ++m_reads;
        if (bytes == "refuse") return std::nullopt;
        return "read:" + bytes;
    }};
    int m_reads = 0;

    // Dates the file back, as resources installed long before they are read.
    void age(const std::string& path, time_t seconds) {
        // The first entry is the access time, the second the modification time.
        timeval times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }
};

TEST_F(FileMemoTest, AnOldFileIsReadOnceUntilItChanges) {
    writeFile("row.layout", "one");
    std::string path = folder() + "row.layout";
    age(path, 60);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(memo.get(path), "read:one");
    EXPECT_EQ(m_reads, 1);

    // Four bytes instead of three and a present time instead of one a minute old: size and time
    // both differ from the first read.
    writeFile("row.layout", "two!");
    EXPECT_EQ(memo.get(path), "read:two!") << "a new size and time show the change";
    EXPECT_EQ(m_reads, 2);
}

// Written, read and written again within one tick of the file clock: the
// stamp may not change, so only the bytes can tell.
TEST_F(FileMemoTest, AFileRewrittenRightAfterItWasReadIsReadAgain) {
    std::string path = folder() + "fresh.layout";
    writeFile("fresh.layout", "aaa");
    EXPECT_EQ(memo.get(path), "read:aaa");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    writeFile("fresh.layout", "bbb");
    // Puts back the times noted before the second write. Both texts are three bytes long, so size
    // and modification time match exactly, whatever the clock did between the writes.
    timespec same[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), same, 0), 0);
    EXPECT_EQ(memo.get(path), "read:bbb");
    EXPECT_EQ(memo.get(path), "read:bbb");
    EXPECT_EQ(m_reads, 2) << "unchanged bytes keep the value";
}

TEST_F(FileMemoTest, MissingAndRefusedFilesAreNotKept) {
    EXPECT_EQ(memo.get(folder() + "none.layout"), std::nullopt);
    // A missing file never reaches the parse function.
    EXPECT_EQ(m_reads, 0);

    writeFile("bad.layout", "refuse");
    std::string path = folder() + "bad.layout";
    age(path, 60);
    EXPECT_EQ(memo.get(path), std::nullopt);
    EXPECT_EQ(memo.get(path), std::nullopt);
    // One parse for each call: the refusal itself is not remembered, even for an old file.
    EXPECT_EQ(m_reads, 2);
}

TEST_F(FileMemoTest, ALayoutReadAgainAfterAnEditShowsTheEdit) {
    auto widthOf = [] {
        // No real width is negative, so -1 marks a layout that gave no root.
        Node* root = LayoutReader::create()->readNodeGraphFromFile("Edited");
        return root ? root->getContentSize().width : -1.0f;
    };
    writeFile("Edited.layout", "<layout><node size=\"10,10\"/></layout>");
    EXPECT_EQ(widthOf(), 10.0f);
    writeFile("Edited.layout", "<layout><node size=\"20,20\"/></layout>");
    EXPECT_EQ(widthOf(), 20.0f);
    // The node is no longer closed, so the text is not well-formed XML.
    writeFile("Edited.layout", "<layout><node size=\"20,20\"></layout>");
    LogCapture log;
    EXPECT_EQ(widthOf(), -1.0f) << "a file broken since is refused";
}
