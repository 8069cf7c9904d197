/*
 * Checks that settings and secrets survive a trip through their files and that a failed write or
 * an unreadable file loses nothing. Values live in memory until flush writes them, and reset drops
 * the memory so that the next read loads the file again; most tests are built on that flush,
 * reset, read order. Folders placed on the paths a store wants to use make its writes and renames
 * fail. The tests for secrets also search the captured log for the password.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "SmallStack.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"

using namespace engine;

class StoreTest : public EngineTest {
protected:
    static std::string read(const std::string& path) {
        std::string bytes;
        FileUtils::getInstance()->getFileData(path, bytes);
        return bytes;
    }
};

TEST_F(StoreTest, SettingsRoundTripThroughTheFile) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey("lastServer"), "");
    EXPECT_EQ(settings->getIntegerForKey("voted"), 0);
    EXPECT_FALSE(settings->getBoolForKey("level_3"));
    EXPECT_EQ(settings->getIntegerForKey("voted", 9), 9);

    // The quotes, angle brackets and ampersand are markup in the XML file, so they come back
    // intact just if they are escaped on writing.
    settings->setStringForKey("strBindGuid", "a<b>&\"c\"");
    settings->setIntegerForKey("lastServer", -42);
    settings->setBoolForKey("level_3", true);
    settings->setDoubleForKey("ratio", 0.1);
    ASSERT_TRUE(settings->flush());
    // Without this the reads below would be answered from memory and prove nothing about the file.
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
    // The entry inside keeps the folder from being removed by a plain remove. The path has to
    // match the store's own temporary name, which ends in the process id.
    std::filesystem::create_directory(path + ".tmp" + std::to_string(::getpid()) + "/x");
    settings->setStringForKey("lastAccount", "second");
    LogCapture log;
    EXPECT_FALSE(settings->flush());
    EXPECT_TRUE(log.contains("UserDefault flush failed"));
    // Drops the unsaved "second" from memory, so the next read shows what the file holds.
    settings->reset();
    EXPECT_EQ(settings->getStringForKey("lastAccount"), "first") << "the old file is intact";

    std::filesystem::remove_all(path + ".tmp" + std::to_string(::getpid()));
    settings->setStringForKey("lastAccount", "third");
    ASSERT_TRUE(settings->flush());
    int files = 0;
    // Adds 1 for a regular file and 0 for a folder, so the settings file alone gives 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(StoreTest, SecretsGoToAnOwnerOnlyFileAndNeverToTheLog) {
    // Capturing starts before the secret is set, so the lines logged while setting, flushing and
    // reloading are all searched.
    LogCapture log;
    SecureStore* store = SecureStore::getInstance();
    store->setString("lastPassword", "hunter2");
    ASSERT_TRUE(store->flush());
    struct stat info {};
    ASSERT_EQ(::stat(store->getFilePath().c_str(), &info), 0);
    // The mask leaves the permission bits of the mode; 0600 is read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_NE(store->getFilePath(), UserDefault::getInstance()->getFilePath());
    store->reset();
    EXPECT_EQ(store->getString("lastPassword"), "hunter2");
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(StoreTest, AnyBytesRoundTripAsKeysAndValues) {
    // These are texts that XML cannot carry as they stand or that a reader might alter. "&#x41;"
    // has to return as six characters and not as "A", and the explicit length 3 keeps the zero
    // byte inside the string. Since the texts also serve as keys, they have to differ from one
    // another, or a later one would replace an earlier value.
    std::vector<std::string> texts = {"",
                                      "&#x41;",
                                      std::string("a\0b", 3),
                                      "\xff\xfe",
                                      "line\nbreak\r\ttab",
                                      "caf\xc3\xa9 \xf0\x9f\x98\x80",
                                      "<a b=\"c\">&amp;'</a>",
                                      "  spaces around  "};
    for (int byte = 0; byte < 256; ++byte) texts.emplace_back(1, static_cast<char>(byte));
    // The fixed seed gives the same strings on each run; their lengths range from 1 to 200 bytes.
    std::mt19937 random(17);
    for (int i = 0; i < 20; ++i) {
        std::string bytes(1 + random() % 200, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        texts.push_back(bytes);
    }
    UserDefault* settings = UserDefault::getInstance();
    for (size_t i = 0; i < texts.size(); ++i) {
        settings->setStringForKey("value" + std::to_string(i), texts[i]);
        settings->setStringForKey(texts[i], "key" + std::to_string(i));
    }
    settings->setStringForKey("~last", "after them all");
    ASSERT_TRUE(settings->flush());
    settings->reset();

    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(settings->getStringForKey("value" + std::to_string(i)), texts[i]) << "value " << i;
        EXPECT_EQ(settings->getStringForKey(texts[i]), "key" + std::to_string(i)) << "key " << i;
    }
    EXPECT_EQ(settings->getStringForKey("~last"), "after them all");
}

TEST_F(StoreTest, FileThatDoesNotReadIsKeptAsideNotOverwritten) {
    UserDefault* settings = UserDefault::getInstance();
    for (const char* key : {"currentBinSid", "strBindGuid", "lastServer", "lastAccount", "voted"})
        settings->setStringForKey(key, "1");
    ASSERT_TRUE(settings->flush());
    std::string whole = read(settings->getFilePath());
    std::string deep = "<store>";
    // Builds 40000 nested elements that are never closed. A reader that calls itself once per
    // level would run out of the small stack used below.
    for (int i = 0; i < 40000; ++i) deep += "<entry>";
    struct Row {
        const char* what;
        std::string bytes;
    };
    // A row is refused as a whole: the valid entry "b" does not save the file whose entry "a" is
    // bad. A single hexadecimal digit is half a byte, so it cannot be decoded.
    const Row rows[] = {
        {"cut short", whole.substr(0, whole.size() * 3 / 5)},
        {"deep", deep},
        {"not UTF-8", "<store><entry key=\"a\" value=\"\xff\"/><entry key=\"b\" value=\"2\"/></store>"},
        {"broken hexadecimal", "<store><entry key=\"a\" hex=\"4\"/></store>"},
        {"empty", ""},
        {"no element, found by fuzzing", "A<\n"},
    };
    std::string aside = settings->getFilePath() + ".corrupt";
    int kept = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile("UserDefault.xml", row.bytes);
        settings->reset();
        LogCapture log;
        // The file is loaded by this first read after reset, so the read itself has to run on the
        // small stack, with the log capture already in place.
        runOnSmallStack([&] { EXPECT_EQ(settings->getStringForKey("lastServer"), ""); });
        // The first row expects the plain ".corrupt" name. For the second, kept++ yields 1 and
        // leaves kept at 2, giving "-2", and so on up to "-6", so earlier copies stay untouched.
        std::string keptAs = aside + (kept++ ? "-" + std::to_string(kept) : "");
        EXPECT_TRUE(log.contains("UserDefault.xml does not read as a store"));
        EXPECT_TRUE(log.contains("kept aside as " + keptAs));
        EXPECT_EQ(read(keptAs), row.bytes) << "the file is kept as it was";

        settings->setStringForKey("lastAccount", "new");
        ASSERT_TRUE(settings->flush());
        settings->reset();
        EXPECT_EQ(settings->getStringForKey("lastAccount"), "new");
        EXPECT_EQ(read(keptAs), row.bytes) << "a flush never overwrites the kept copy";
    }
}

TEST_F(StoreTest, FileThatCannotBeMovedAsideIsNeverOverwritten) {
    UserDefault* settings = UserDefault::getInstance();
    writeFile("UserDefault.xml", "<store><entry key=\"a\"");
    // A non-empty folder already has the name the file would be moved to, so the rename fails.
    std::filesystem::create_directories(settings->getFilePath() + ".corrupt/x");
    LogCapture log;
    EXPECT_EQ(settings->getStringForKey("a"), "");
    EXPECT_TRUE(log.contains("cannot be moved aside"));
    settings->setStringForKey("a", "1");
    // Flushing would destroy the one copy of the unreadable file, so it is refused although the
    // new value is valid.
    EXPECT_FALSE(settings->flush());
    EXPECT_TRUE(log.contains("UserDefault flush failed"));
    EXPECT_EQ(read(settings->getFilePath()), "<store><entry key=\"a\"");
}

TEST_F(StoreTest, FailedFlushOfTheProtectedStoreIsLoggedWithoutTheSecret) {
    SecureStore* store = SecureStore::getInstance();
    // A non-empty folder at the store's own path cannot be replaced by a file, so the flush fails
    // at its target.
    std::filesystem::create_directories(store->getFilePath() + "/x");
    LogCapture log;
    store->setString("lastPassword", "hunter2");
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.contains("SecureStore flush failed: " + store->getFilePath()));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}
