// Request signatures and the settings they and the entry requests use.
#include <fstream>
#include <sstream>

#include "Client/WebSettings.h"
#include "WebClientTest.h"
#include "WebDefaults.h"
#include "platform/base/Random.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"

namespace {

// Fourteen characters, among them '=', '&' and '+', which URL encoding would change. The signature
// must hash them as they stand.
constexpr const char* kSalt = "Salt=&+14chars";

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(WebClientTest, BattleSignaturesAreTheMd5OfUserSaltAndAFreshSn) {
    WebSettings::setSigningSalt(kSalt);
    logic().setUserId("10001");
    // Each expected sn is the draw modulo 1000, written without leading zeros: 1234 gives "234",
    // and 1000 gives "0", not "000".
    engine::ScriptedRandom draws{1234, 5678, 999999, 1000};
    const struct {
        const char* sn;
        const char* key;
    } expected[] = {
        {"234", "d2bfe03fd3d36c3be6ae2bcca97624c6"},
        {"678", "5506933bb2e9ca66865b461734e89b1c"},
        {"999", nullptr},
        {"0", nullptr},
    };
    for (const auto& e : expected) {
        // A leftover value shows that the call overwrites sn and does not read it.
        std::string sn = "stale";
        std::string key = logic().stringGetBattleMd5(sn);
        EXPECT_EQ(sn, e.sn);
        // The first two keys are fixed digests, so they also catch a change in the hash or in the
        // order of its parts. The others are worked out again as user, salt and sn joined without
        // separators.
        EXPECT_EQ(key, e.key ? e.key : ClientLogic::stringGetMd5(std::string("10001") + kSalt + e.sn));
    }
    EXPECT_EQ(draws.taken(), 4) << "one draw per signature";
}

TEST(Md5Text, IsLowerCaseHex) {
    EXPECT_EQ(ClientLogic::stringGetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ClientLogic::stringGetMd5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST_F(WebClientTest, WebSettingsDefaultToTheBuildsValuesAndKeepSecretsInTheProtectedStore) {
    WebSettings::setEntryHost("");
    EXPECT_EQ(WebSettings::entryHost(), VELMORA_DEFAULT_ENTRY_HOST);
    EXPECT_EQ(WebSettings::accessKey(), VELMORA_DEFAULT_ENTRY_ACCESS_KEY);
    EXPECT_EQ(WebSettings::signingSalt(), VELMORA_DEFAULT_SIGNING_SALT);
    EXPECT_EQ(WebSettings::accessKey().size(), 16u);
    EXPECT_EQ(WebSettings::signingSalt().size(), 14u);

    WebSettings::setEntryHost("entry.example:8080");
    WebSettings::setAccessKey("0123456789abcdef");
    WebSettings::setSigningSalt("abcdefghijklmn");
    // Both stores are reset between writing and reading, so the values must come back from what
    // was saved.
    engine::UserDefault::getInstance()->reset();
    engine::SecureStore::getInstance()->reset();
    EXPECT_EQ(WebSettings::entryHost(), "entry.example:8080");
    EXPECT_EQ(WebSettings::accessKey(), "0123456789abcdef");
    EXPECT_EQ(WebSettings::signingSalt(), "abcdefghijklmn");
    // The host may stand in the settings file as plain text, but neither secret may appear there.
    std::string settings = fileText(engine::UserDefault::getInstance()->getFilePath());
    EXPECT_NE(settings.find("entry.example:8080"), std::string::npos);
    EXPECT_EQ(settings.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(settings.find("abcdefghijklmn"), std::string::npos);

    WebSettings::setAccessKey("");
    EXPECT_EQ(WebSettings::accessKey(), VELMORA_DEFAULT_ENTRY_ACCESS_KEY);
}

TEST_F(WebClientTest, TheEntrySettingsAreNeverLogged) {
    WebSettings::setAccessKey("KeyNeverLogged16");
    WebSettings::setSigningSalt("SaltNeverLog14");
    logic().setUserId("10001");
    // Marks where this test's log begins, so the ordered search below cannot be satisfied by
    // earlier lines.
    size_t from = lines().size();
    // The error text names the host twice, bare and in brackets. Both must be masked, which is why
    // the expected line ends in "(entry host) ((entry host))".
    web().addFailure(entryUrl("getUpdateUrlNew"), "Could not resolve host: entry.test (entry.test)");
    web().addAnswer(entryUrl("getServerData"), "<html>");
    logic().getVisionCheck();
    logic().getServerData();
    std::string sn;
    // A signature is made too, so that the salt is in use while the log is being collected.
    logic().stringGetBattleMd5(sn);
    frames(1);
    ASSERT_TRUE(
        linesInOrder({"response failed", "error buffer: Could not resolve host: (entry host) ((entry host))",
                      "answer is not XML"},
                     from));
    // This runs over the whole log, not only from the mark, so lines written while the settings
    // were made are covered as well.
    for (const std::string& line : lines()) {
        EXPECT_EQ(line.find(kEntryHost), std::string::npos) << line;
        EXPECT_EQ(line.find("KeyNeverLogged16"), std::string::npos) << line;
        EXPECT_EQ(line.find("SaltNeverLog14"), std::string::npos) << line;
    }
    // The key's 16 characters must be the very end of the last request body. This proves that it
    // was really used, so its absence from the log means something.
    EXPECT_EQ(web().sent().back().body.find("KeyNeverLogged16"), web().sent().back().body.size() - 16)
        << "the key is sent";
}

}  // namespace
