#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "EngineTest.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"

using namespace engine;

class StoreTest : public EngineTest {};

TEST_F(StoreTest, SettingsRoundTripThroughTheFile) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey("lastServer"), "");
    EXPECT_EQ(settings->getIntegerForKey("voted"), 0);
    EXPECT_FALSE(settings->getBoolForKey("level_3"));
    EXPECT_EQ(settings->getIntegerForKey("voted", 9), 9);

    settings->setStringForKey("strBindGuid", "a<b>&\"c\"");
    settings->setIntegerForKey("lastServer", -42);
    settings->setBoolForKey("level_3", true);
    settings->setDoubleForKey("ratio", 0.1);
    ASSERT_TRUE(settings->flush());
    settings->reset();

    EXPECT_EQ(settings->getStringForKey("strBindGuid"), "a<b>&\"c\"");
    EXPECT_EQ(settings->getIntegerForKey("lastServer"), -42);
    EXPECT_TRUE(settings->getBoolForKey("level_3"));
    EXPECT_DOUBLE_EQ(settings->getDoubleForKey("ratio"), 0.1);
    EXPECT_EQ(settings->getIntegerForKey("strBindGuid", 5), 5)
        << "text that is not a number reads as the default";
}

TEST_F(StoreTest, UnflushedValuesAreNotOnDisk) {
    UserDefault::getInstance()->setStringForKey("currentBinSid", "77");
    UserDefault::getInstance()->reset();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("currentBinSid"), "");
}

TEST_F(StoreTest, FlushReplacesTheFileWholeOrNotAtAll) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setStringForKey("lastAccount", "first");
    ASSERT_TRUE(settings->flush());
    std::string path = settings->getFilePath();

    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directory(path + ".tmp" + std::to_string(::getpid()));
    std::filesystem::create_directory(path + ".tmp" + std::to_string(::getpid()) + "/x");
    settings->setStringForKey("lastAccount", "second");
    LogCapture log;
    EXPECT_FALSE(settings->flush());
    EXPECT_TRUE(log.contains("UserDefault flush failed"));
    settings->reset();
    EXPECT_EQ(settings->getStringForKey("lastAccount"), "first") << "the old file is intact";

    std::filesystem::remove_all(path + ".tmp" + std::to_string(::getpid()));
    settings->setStringForKey("lastAccount", "third");
    ASSERT_TRUE(settings->flush());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(StoreTest, SecretsGoToAnOwnerOnlyFileAndNeverToTheLog) {
    LogCapture log;
    SecureStore* store = SecureStore::getInstance();
    store->setString("lastPassword", "hunter2");
    ASSERT_TRUE(store->flush());
    struct stat info {};
    ASSERT_EQ(::stat(store->getFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_NE(store->getFilePath(), UserDefault::getInstance()->getFilePath());
    store->reset();
    EXPECT_EQ(store->getString("lastPassword"), "hunter2");
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}
