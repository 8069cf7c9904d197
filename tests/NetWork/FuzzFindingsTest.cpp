// What the relay fuzz target found, kept: every input of its corpus (the
// seeds and the findings, named "finding_...") replays through a duel host
// without a fault. Under the sanitizers a fault fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Model/GameRes.h"
#include "ResTestFolder.h"
#include "fuzz/HostReplay.h"
#include "platform/base/Log.h"

namespace {

TEST(FuzzFindings, RelayCorpusReplaysThroughAHost) {
    ResTestFolder folder(VELMORA_RESOURCES);
    GameRes::loadRes(false);
    int findings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELMORA_RESOURCES) +
                                                                 "../tests/fuzz/corpus/relay_message_fuzz")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        engine::LogCapture quiet;
        hostreplay::replay(bytes.data(), bytes.size());
        findings += entry.path().filename().string().rfind("finding_", 0) == 0;
    }
    EXPECT_GT(findings, 0);
}

}  // namespace
