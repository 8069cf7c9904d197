/*
 * Checks how names become full paths, how folders and missing files are reported, and how long
 * lookups are remembered. The tests share the one FileUtils instance, which the base fixture puts
 * back to its start state around them, so each sets the search paths, root or switches it needs.
 * Files come about in two ways: through the fixture's writeFile, which the engine notices, and
 * through a plain stream, which it does not. The stat scope tests at the end rest on that
 * difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

using namespace engine;

class FileUtilsTest : public EngineTest {
protected:
    // Another process's write: not through the engine.
    void writeOutside(const std::string& name) {
        std::filesystem::path path = folder() + name;
        // An output stream creates a file but not its folders, so these must exist first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "outside";
    }
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderWithWindowsSeparatorsAccepted) {
    writeFile("first/layout/Battle.xml", "1");
    writeFile("second/layout/Battle.xml", "2");
    writeFile("second/only.txt", "x");
    FileUtils& files = *FileUtils::getInstance();
    // The first path lacks its closing slash and the second ends in a backslash; both must come to
    // end in a forward slash.
    files.setSearchPaths({folder() + "first", folder() + "second\\"});
    EXPECT_EQ(files.getSearchPaths()[1], folder() + "second/");
    EXPECT_EQ(files.fullPathForFilename("layout\\Battle.xml").empty(), false);
    EXPECT_EQ(files.fullPathForFilename("layout/Battle.xml"), folder() + "first/layout/Battle.xml");
    EXPECT_EQ(files.fullPathForFilename("only.txt"), folder() + "second/only.txt");
    // A name found nowhere comes back as it was given, not empty, so a caller can't take a
    // non-empty result as proof that the file exists.
    EXPECT_EQ(files.fullPathForFilename("none.txt"), "none.txt");
    std::string bytes;
    EXPECT_TRUE(files.getFileData(files.fullPathForFilename("layout/Battle.xml"), bytes));
    EXPECT_EQ(bytes, "1");
    EXPECT_FALSE(files.getFileData(folder() + "none.txt", bytes));
}

TEST_F(FileUtilsTest, WritableFolderEndsInSlashAndMkdirAcceptsAnExistingFolder) {
    FileUtils& files = *FileUtils::getInstance();
    files.setWritablePath(folder() + "save");
    EXPECT_EQ(files.getWritablePath(), folder() + "save/");
    EXPECT_TRUE(files.createDirectory(files.getWritablePath()));
    EXPECT_TRUE(files.createDirectory(files.getWritablePath())) << "already exists counts as success";
    // Only the last folder of a path is created; here its parent "missing" does not exist, so the
    // call fails.
    EXPECT_FALSE(files.createDirectory(folder() + "missing/parent"));
}

TEST_F(FileUtilsTest, RelativeSearchPathsAreResolvedAgainstTheResourceRoot) {
    writeFile("install/Resources/iphonehd/ui.png", "p");
    writeFile("install/Resources/layout/Battle.layout", "l");
    writeFile("install/Resources/data/skill.xml", "d");
    FileUtils& files = *FileUtils::getInstance();
    files.setResourceRoot(folder() + "install/Resources");
    EXPECT_EQ(files.getResourceRoot(), folder() + "install/Resources/");
    // With the root at install/Resources/, "..\Resources\iphonehd" goes up to install/ and down
    // again, giving install/Resources/iphonehd/. The third folder is never created, yet it stays
    // in the list: search paths need not exist.
    files.setSearchPaths({"..\\Resources\\iphonehd", "layout", "..\\Resources\\iphonehd\\layout"});
    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{folder() + "install/Resources/iphonehd/",
                                        folder() + "install/Resources/layout/",
                                        folder() + "install/Resources/iphonehd/layout/"}));
    EXPECT_EQ(files.fullPathForFilename("ui.png"), folder() + "install/Resources/iphonehd/ui.png");
    EXPECT_EQ(files.fullPathForFilename("Battle.layout"),
              folder() + "install/Resources/layout/Battle.layout");
    // None of the three search paths has a data folder, so this is found only by joining the name
    // to the root.
    EXPECT_EQ(files.fullPathForFilename("data/skill.xml"), folder() + "install/Resources/data/skill.xml")
        << "the root itself is searched last";
    // "./" is dropped and "install/.." cancels out, which leaves install/Resources/data/.
    files.addSearchPath(folder() + "./install/../install/Resources/data/");
    EXPECT_EQ(files.getSearchPaths().back(), folder() + "install/Resources/data/")
        << "absolute paths are normalised";
}

TEST_F(FileUtilsTest, MissingFileNoticeIsLoggedOnlyWhenSwitchedOn) {
    FileUtils& files = *FileUtils::getInstance();
    std::string bytes;
    for (bool notify : {false, true}) {
        SCOPED_TRACE(notify);
        // A new capture for each pass, so the line count below belongs to this setting alone.
        LogCapture log;
        files.setPopupNotify(notify);
        EXPECT_EQ(files.isPopupNotify(), notify);
        EXPECT_FALSE(files.getFileData(folder() + "none.txt", bytes));
        EXPECT_EQ(log.lines().size(), notify ? 1u : 0u);
        if (notify) EXPECT_EQ(log.lines()[0], "file " + folder() + "none.txt could not be read");
    }
    // The loop ended with the notice switched on, so this shows that the reset turns it off.
    files.reset();
    EXPECT_FALSE(files.isPopupNotify());
}

TEST_F(FileUtilsTest, AStatScopeKeepsLookupsUntilThisProcessChangesAFile) {
    writeFile("second/pic.png", "2");
    // The folder is there but empty: the first lookup misses in it and goes on to "second", and
    // that miss is what the scope keeps.
    std::filesystem::create_directories(folder() + "first");
    FileUtils& files = *FileUtils::getInstance();
    files.setSearchPaths({folder() + "first", folder() + "second"});
    {
        FileUtils::StatScope scope;
        EXPECT_EQ(files.fullPathForFilename("pic.png"), folder() + "second/pic.png");
        // The file now exists in the path tried first, but the engine was not told, so the kept
        // miss still decides.
        writeOutside("first/pic.png");
        EXPECT_EQ(files.fullPathForFilename("pic.png"), folder() + "second/pic.png") << "kept in the scope";
        {
            FileUtils::StatScope inner;
            // False although the file is on disk: the inner scope answers from the miss kept by
            // the outer one.
            EXPECT_FALSE(files.isFileExist(folder() + "first/pic.png"));
        }
        EXPECT_FALSE(files.isFileExist(folder() + "first/pic.png"))
            << "an inner scope's end keeps the outer's";

        // A different file is written, and still the lookup of pic.png is fresh afterwards: a
        // write through the engine drops the kept lookups of other paths as well.
        writeFile("first/other.png", "1");
        EXPECT_EQ(files.fullPathForFilename("pic.png"), folder() + "first/pic.png") << "a write forgets";
        // Both ends of the move are asked about below, as the old name must vanish and the new one
        // appear within the same scope.
        EXPECT_TRUE(files.renameFile(folder() + "first/pic.png", folder() + "first/moved.png"));
        EXPECT_FALSE(files.isFileExist(folder() + "first/pic.png")) << "a move forgets";
        EXPECT_TRUE(files.isFileExist(folder() + "first/moved.png"));
    }
    writeOutside("first/late.png");
    EXPECT_TRUE(files.isFileExist(folder() + "first/late.png")) << "outside a scope every lookup is fresh";
}

// The texture loader's worker looks files up while a frame runs.
TEST_F(FileUtilsTest, AStatScopeKeepsOnlyItsOwnThreadsLookups) {
    FileUtils& files = *FileUtils::getInstance();
    const std::string path = folder() + "worker.png";
    FileUtils::StatScope scope;
    EXPECT_FALSE(files.isFileExist(path));
    writeOutside("worker.png");
    // Still the kept miss on this thread, which proves the scope is at work before the worker is
    // asked.
    EXPECT_FALSE(files.isFileExist(path));
    // The worker runs on a thread of its own, outside the scope, so it sees the file on disk.
    // Waiting on get() keeps the scope open until the worker has answered.
    EXPECT_TRUE(std::async(std::launch::async, [&] { return files.isFileExist(path); }).get());
}
