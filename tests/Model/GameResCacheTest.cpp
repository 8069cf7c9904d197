/*
 * Checks how GameRes moves its data files between the bundle, the cache folder and its static
 * maps. A test builds a ResTestFolder, writes the bundled or cached texts it needs and calls
 * loadRes, which prefers the cached copy and records a digest per file. getServerData then
 * compares those digests with a server's list to mark files for download, and saveFile stores a
 * downloaded document and updates its digest and state. The digests and states are static members
 * shared by these calls, so loadRes has to come before the other two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "Model/GameRes.h"
#include "ResTestFolder.h"
#include "platform/base/Log.h"

namespace {

// The digest getMd5 returns for a file of zero bytes. It differs from the empty string, which
// stands for a file that could not be read.
const char* const kEmptyMd5 = "D41D8CD98F00B204E9800998ECF8427E";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can have.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Files in the cache folder whose name is not one of the data files (a
// leftover of an interrupted write).
int strayCacheFiles(const ResTestFolder& folder) {
    int stray = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.cacheFolder())) {
        // Only the name counts, so a folder called skill.xml is not a stray, while a temporary
        // file under another name is.
        if (!GameRes::isDataFileName(entry.path().filename().string())) ++stray;
    }
    return stray;
}

// The returned element belongs to doc, which must outlive its use. It is null when the text holds
// no element.
TiXmlElement* parseRoot(TiXmlDocument& doc, const std::string& text) {
    doc.Parse(text.c_str());
    return doc.RootElement();
}

TEST(GameResCache, DigestIsUpperCaseHexOfTheFileBytes) {
    ResTestFolder folder;
    ResTestFolder::write(folder.root() + "/abc", "abc");
    ResTestFolder::write(folder.root() + "/empty", "");

    EXPECT_EQ(GameRes::getMd5(folder.root() + "/abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(GameRes::getMd5(folder.root() + "/empty"), kEmptyMd5);
    EXPECT_EQ(GameRes::getMd5(folder.root() + "/missing"), "");
}

TEST(GameResCache, FirstStartCopiesTheBundleAndDigestsTheWrittenCopy) {
    ResTestFolder folder;
    // Single quotes and loose spacing: the copy the cache receives is the
    // document as written again, not these bytes.
    const std::string bundled = "<root>\n  <c id='3'   name='three' />\n</root>\n";
    folder.writeBundle("creature.xml", bundled);
    // The same bytes are also written outside the cache, so that getMd5 can digest the bundled
    // form for the comparison below.
    ResTestFolder::write(folder.root() + "/bundled", bundled);

    GameRes::loadRes(false);

    std::string cached = folder.readCache("creature.xml");
    ASSERT_FALSE(cached.empty());
    EXPECT_NE(cached, bundled);
    // Writing the document again turned the single quotes into double ones, which is why the
    // cached text, and so its digest, differs from the bundle's.
    EXPECT_NE(cached.find("id=\"3\""), std::string::npos);
    EXPECT_EQ(GameRes::m_fieMd5Map["creature.xml"], GameRes::getMd5(GameRes::cachePath("creature.xml")));
    EXPECT_NE(GameRes::m_fieMd5Map["creature.xml"], GameRes::getMd5(folder.root() + "/bundled"));
    EXPECT_NE(GameRes::resFindCreatureData(3), nullptr);
    EXPECT_EQ(strayCacheFiles(folder), 0);
}

TEST(GameResCache, EveryFileGetsACacheCopyEvenWhenTheBundleLacksIt) {
    ResTestFolder folder;
    folder.writeBundle("uimessage.xml", R"(<root><m key="k">v</m></root>)");

    GameRes::loadRes(false);

    // One digest per data file, 29 in total, although the bundle supplies one file.
    ASSERT_EQ(GameRes::m_fieMd5Map.size(), 29u);
    for (const std::string& name : GameRes::dataFileNames()) {
        EXPECT_TRUE(std::filesystem::exists(GameRes::cachePath(name))) << name;
        if (name != "uimessage.xml") {
            // A file missing from the bundle still gets a cache copy, but one of zero bytes, hence
            // the digest of empty content.
            EXPECT_EQ(GameRes::m_fieMd5Map[name], kEmptyMd5) << name;
        }
    }
    EXPECT_EQ(GameRes::resGetUIMessage("k"), "v") << "the messages come from \"langruage/\"";
    EXPECT_NE(folder.readCache("uimessage.xml").find("key=\"k\""), std::string::npos);
}

TEST(GameResCache, CachedCopyWinsOverTheBundle) {
    ResTestFolder folder;
    folder.writeBundle("item.xml", R"(<root><i id="1" name="bundled"/></root>)");
    folder.writeCache("item.xml", R"(<root><i id="1" name="cached"/></root>)");

    GameRes::loadRes(false);

    EXPECT_STREQ(GameRes::resFindItemData(1)->Attribute("name"), "cached");
    // The cached text comes through unchanged: loading does not write over a copy that is already
    // there.
    EXPECT_EQ(folder.readCache("item.xml"), R"(<root><i id="1" name="cached"/></root>)");
    EXPECT_EQ(GameRes::m_fieMd5Map["item.xml"], GameRes::getMd5(GameRes::cachePath("item.xml")));
}

TEST(GameResCache, LoadingWithoutForceHappensOnce) {
    ResTestFolder folder;
    folder.writeBundle("vip.xml", R"(<root><v id="1" unlocknum="10"/></root>)");
    GameRes::loadRes(false);
    TiXmlElement* first = GameRes::resFindVip(1);

    folder.writeCache("vip.xml", R"(<root><v id="2" unlocknum="20"/></root>)");
    GameRes::loadRes(false);
    // The same pointer, not just an equal record, shows that the document was not parsed a second
    // time.
    EXPECT_EQ(GameRes::resFindVip(1), first);
    EXPECT_EQ(GameRes::resFindVip(2), nullptr);

    // Forcing reads the files again, and the cached copy written above now wins over the bundle,
    // so id 1 disappears and id 2 appears. The pointer kept in first is not used after this.
    GameRes::loadRes(true);
    EXPECT_EQ(GameRes::resFindVip(1), nullptr);
    EXPECT_NE(GameRes::resFindVip(2), nullptr);
}

TEST(GameResCache, UnwritableCacheStillLoadsTheBundleWithEmptyDigests) {
    ResTestFolder folder;
    folder.writeBundle("skill.xml", R"(<root><s id="101"/></root>)");
    // The folder does not exist, so no cache copy can be written. It is set after the fixture is
    // built and before loadRes, which reads the path.
    engine::FileUtils::getInstance()->setWritablePath(folder.root() + "/no/such/folder");

    GameRes::loadRes(false);

    EXPECT_NE(GameRes::resFindSkillData(101), nullptr);
    // An empty digest, not kEmptyMd5: there is no cached file to digest, even though the table was
    // filled from the bundle.
    EXPECT_EQ(GameRes::m_fieMd5Map["skill.xml"], "");
}

TEST(GameResCache, ServerListMarksFilesWhoseDigestTextDiffers) {
    ResTestFolder folder;
    folder.writeBundle("skill.xml", R"(<root><s id="101"/></root>)");
    folder.writeBundle("role.xml", R"(<root><r id="1"/></root>)");
    GameRes::loadRes(false);
    // Taken after loadRes, which fills the map. The rows use these values as the server's answer
    // that matches the local copies.
    const std::string skill = GameRes::m_fieMd5Map["skill.xml"];
    const std::string role = GameRes::m_fieMd5Map["role.xml"];

    // One server list and the states it should produce. The comparison is of exact text, so the
    // right digest in lower-case hex still marks a file for download.
    struct Row {
        const char* what;
        std::string skillValue;
        std::string roleValue;
        int skillState;
        int roleState;
    };
    const Row rows[] = {
        {"both current", skill, role, GameRes::kUpToDate, GameRes::kUpToDate},
        {"lower-case hex", lower(skill), lower(role), GameRes::kNeedDownload, GameRes::kNeedDownload},
        {"one changed", skill, "00000000000000000000000000000000", GameRes::kUpToDate,
         GameRes::kNeedDownload},
        {"empty value", "", role, GameRes::kNeedDownload, GameRes::kUpToDate},
    };
    for (const Row& row : rows) {
        TiXmlDocument doc;
        std::string text = "<DataCheck><dataCheck fileName=\"skill.xml\" value=\"" + row.skillValue +
                           "\"/><dataCheck fileName=\"role.xml\" value=\"" + row.roleValue +
                           "\"/></DataCheck>";
        // Reset per row, so that kCompared at the end must come from this call and not from the
        // row before.
        GameRes::s_DataCheckState = 0;

        EXPECT_TRUE(GameRes::getServerData(parseRoot(doc, text))) << row.what;

        EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], row.skillState) << row.what;
        EXPECT_EQ(GameRes::m_fileCheckState["role.xml"], row.roleState) << row.what;
        EXPECT_EQ(GameRes::m_serverDataMd5["role.xml"], row.roleValue) << row.what;
        EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kCompared) << row.what;
    }
    EXPECT_FALSE(GameRes::getServerData(nullptr));
}

TEST(GameResCache, ServerListReadsOnlyDataCheckEntries) {
    ResTestFolder folder;
    GameRes::loadRes(false);
    TiXmlDocument doc;
    // Four cases in one list: an element ahead of the first dataCheck, a normal entry, a different
    // element after it, and a dataCheck with no value.
    TiXmlElement* root = parseRoot(doc, R"(<r><other fileName="item.xml" value="x"/>
        <dataCheck fileName="skill.xml" value="x"/><entry fileName="role.xml" value="x"/>
        <dataCheck fileName="vip.xml"/></r>)");

    GameRes::getServerData(root);

    // Absence is tested with count, because operator[] would insert the key it is asked about.
    EXPECT_EQ(GameRes::m_fileCheckState.count("item.xml"), 0u) << "before the first \"dataCheck\"";
    EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kNeedDownload);
    EXPECT_EQ(GameRes::m_fileCheckState.count("role.xml"), 0u) << "another element after it";
    EXPECT_EQ(GameRes::m_serverDataMd5.count("role.xml"), 0u);
    EXPECT_EQ(GameRes::m_serverDataMd5["vip.xml"], "");
}

TEST(GameResCache, OnlyTheKnownBareNamesBecomeCachePaths) {
    // Names are matched exactly: folder parts with either slash, another letter case, a trailing
    // blank and the empty name are all refused.
    const char* rejected[] = {
        "../skill.xml", "data/skill.xml", "..\\skill.xml", "/etc/passwd", "skill.xml/..", "..", "",
        "unknown.xml",  "SKILL.XML",      "skill.xml ",
    };
    ResTestFolder folder;
    GameRes::loadRes(false);
    for (const char* name : rejected) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        TiXmlDocument list;
        std::string text = std::string("<r><dataCheck fileName=\"") + name + "\" value=\"x\"/></r>";
        TiXmlElement* root = parseRoot(list, text);
        TiXmlDocument doc;
        parseRoot(doc, "<evil/>");
        // A fresh capture per name, so that the message must be logged for this name and cannot be
        // left from an earlier one.
        engine::LogCapture log;

        EXPECT_FALSE(GameRes::isDataFileName(name));
        GameRes::getServerData(root);
        GameRes::saveFile(doc, name);

        EXPECT_EQ(GameRes::m_fileCheckState.count(name), 0u);
        EXPECT_EQ(GameRes::m_serverDataMd5.count(name), 0u);
        EXPECT_TRUE(log.contains("unknown data file"));
    }
    // Looks in the writable folder itself for what a name starting with ../ might have produced;
    // the next check covers the cache folder.
    EXPECT_FALSE(std::filesystem::exists(folder.writable() + "skill.xml"));
    EXPECT_EQ(strayCacheFiles(folder), 0);
}

TEST(GameResCache, SavedDownloadIsCurrentWithTheDigestOfTheWrittenFile) {
    ResTestFolder folder;
    GameRes::loadRes(false);
    // Puts the file in the state of a running download, so that the change to kUpToDate can be
    // credited to saveFile.
    GameRes::m_fileCheckState["skill.xml"] = GameRes::kDownloading;
    TiXmlDocument doc;
    parseRoot(doc, R"(<root><s id='205'  m_name='Blaze'/></root>)");

    GameRes::saveFile(doc, "skill.xml");

    EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kUpToDate);
    EXPECT_EQ(GameRes::m_fieMd5Map["skill.xml"], GameRes::getMd5(GameRes::cachePath("skill.xml")));
    // loadRes left a zero-byte copy because the bundle has no skill.xml. A different digest shows
    // that the copy was replaced.
    EXPECT_NE(GameRes::m_fieMd5Map["skill.xml"], kEmptyMd5);
    EXPECT_EQ(strayCacheFiles(folder), 0);
    // The forced load takes the saved copy from the cache, so finding record 205 shows that the
    // written file parses back.
    GameRes::loadRes(true);
    EXPECT_STREQ(GameRes::resFindSkillData(205)->Attribute("m_name"), "Blaze");
}

TEST(GameResCache, FailedSaveKeepsTheOldCopyAndStaysToDownload) {
    ResTestFolder folder;
    GameRes::loadRes(false);
    // A folder in the file's place makes the final rename fail.
    std::filesystem::remove(GameRes::cachePath("skill.xml"));
    // The inner folder keeps skill.xml from being an empty directory, which some systems would let
    // a rename or a plain remove replace.
    std::filesystem::create_directories(GameRes::cachePath("skill.xml") + "/keep");
    GameRes::m_fileCheckState["skill.xml"] = GameRes::kDownloading;
    TiXmlDocument doc;
    parseRoot(doc, "<root/>");
    engine::LogCapture log;

    GameRes::saveFile(doc, "skill.xml");

    // A failed save must not leave the file in kDownloading; back in kNeedDownload it is still
    // marked as to be fetched.
    EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kNeedDownload);
    EXPECT_TRUE(log.contains("cannot write"));
    EXPECT_TRUE(std::filesystem::is_directory(GameRes::cachePath("skill.xml") + "/keep"));
    EXPECT_EQ(strayCacheFiles(folder), 0) << "the temporary copy is removed";
}

TEST(GameResCache, CreateDirectoryAcceptsAnExistingFolder) {
    ResTestFolder folder;
    EXPECT_TRUE(GameRes::createDirectory(folder.root() + "/made"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() + "/made"));
    EXPECT_TRUE(GameRes::createDirectory(folder.root() + "/made"));
    // Just the last folder of the path is created. A missing parent makes the call fail, whereas
    // an existing folder, as above, counts as success.
    EXPECT_FALSE(GameRes::createDirectory(folder.root() + "/no/parent"));
}

}  // namespace
