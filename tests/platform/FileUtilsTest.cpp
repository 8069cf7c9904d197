#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/files/FileUtils.h"

using namespace engine;

class FileUtilsTest : public EngineTest {};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderWithWindowsSeparatorsAccepted) {
    writeFile("first/layout/Battle.xml", "1");
    writeFile("second/layout/Battle.xml", "2");
    writeFile("second/only.txt", "x");
    FileUtils& files = *FileUtils::getInstance();
    files.setSearchPaths({folder() + "first", folder() + "second\\"});
    EXPECT_EQ(files.getSearchPaths()[1], folder() + "second/");
    EXPECT_EQ(files.fullPathForFilename("layout\\Battle.xml").empty(), false);
    EXPECT_EQ(files.fullPathForFilename("layout/Battle.xml"), folder() + "first/layout/Battle.xml");
    EXPECT_EQ(files.fullPathForFilename("only.txt"), folder() + "second/only.txt");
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
    EXPECT_FALSE(files.createDirectory(folder() + "missing/parent"));
}
