// The data-file cache of GameRes: the cache folder and paths, the MD5 of each
// cached copy, the comparison with the server's list and the saving of
// downloaded files.
#include "Model/GameRes.h"

// Crypto++ keeps MD5 in its Weak namespace and expects this macro to be defined before md5.h is
// included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/md5.h>

#include <algorithm>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

std::map<std::string, std::string> GameRes::m_fieMd5Map;
std::map<std::string, std::string> GameRes::m_serverDataMd5;
std::map<std::string, int> GameRes::m_fileCheckState;
int GameRes::s_DataCheckState = 0;

namespace {
const char* const kCacheFolder = "dataTmp";

// The bare names, in loading order.
const char* const kFileNames[] = {
#define GAMERES_TABLE(file, folder, doc, index, key, lookup) file,
#define GAMERES_FILE(file, folder, doc, indexer) file,
#include "Model/GameResFiles.def"
#undef GAMERES_TABLE
#undef GAMERES_FILE
};

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}
}  // namespace

// Gives the digest as 32 uppercase hex digits, or an empty string when the file cannot be read.
std::string GameRes::getMd5(const std::string& path) {
    std::string bytes;
    if (!files().getFileData(path, bytes)) return std::string();
    CryptoPP::Weak::MD5 md5;
    std::string digest;
    // The true argument pumps all the bytes through during construction, so digest is complete on
    // the next line. Each filter owns the one attached to it, hence the bare new; md5 is only
    // referenced and has to outlive the source.
    CryptoPP::StringSource source(
        bytes, true,
        new CryptoPP::HashFilter(md5, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest))));
    return digest;
}

void GameRes::saveFile(TiXmlDocument& doc, const std::string& name) {
    if (!isDataFileName(name)) {
        engine::log("GameRes: refusing to save unknown data file \"%s\"", name.c_str());
        return;
    }
    std::string path = cachePath(name);
    bool written = writeDocument(doc, path);
    if (!written) engine::log("GameRes: cannot write %s", path.c_str());
    // A copy that did not reach the cache still differs from the server's.
    m_fileCheckState[name] = written ? kUpToDate : kNeedDownload;
    // Read back from disk: after a failed write this is the digest of whatever copy the cache
    // still holds, or empty if there is none.
    m_fieMd5Map[name] = getMd5(path);
}

// A null element returns false and keeps the previous list. Any other element replaces the list
// and returns true, even if it names no known file.
bool GameRes::getServerData(TiXmlElement* element) {
    if (!element) return false;
    m_serverDataMd5.clear();
    for (TiXmlElement* e = element->FirstChildElement("dataCheck"); e;
         e = e->NextSiblingElement("dataCheck")) {
        const char* fileName = e->Attribute("fileName");
        const char* value = e->Attribute("value");
        std::string name = fileName ? fileName : "";
        if (!isDataFileName(name)) {
            engine::log("GameRes: ignoring unknown data file \"%s\" in the server's list", name.c_str());
            continue;
        }
        m_serverDataMd5[name] = value ? value : "";
        auto cached = m_fieMd5Map.find(name);
        // Compares the strings exactly, so the case of the hex digits counts. A file with no local
        // digest is marked for download, so loadRes should have run before.
        bool same = cached != m_fieMd5Map.end() && cached->second == m_serverDataMd5[name];
        m_fileCheckState[name] = same ? kUpToDate : kNeedDownload;
    }
    s_DataCheckState = kCompared;
    return true;
}

bool GameRes::createDirectory(const std::string& path) {
    return files().createDirectory(path, 0777);
}

bool GameRes::isDataFileName(const std::string& name) {
    return std::any_of(std::begin(kFileNames), std::end(kFileNames),
                       [&](const char* file) { return name == file; });
}

std::string GameRes::cachePath(const std::string& name) {
    return cacheFolder() + "/" + name;
}

std::string GameRes::cacheFolder() {
    // Joined without a separator, so the writable path has to end with one.
    return files().getWritablePath() + kCacheFolder;
}

std::vector<std::string> GameRes::dataFileNames() {
    return std::vector<std::string>(std::begin(kFileNames), std::end(kFileNames));
}

// Prints the whole tree in memory first, then hands the finished text to the file writer.
bool GameRes::writeDocument(const TiXmlDocument& doc, const std::string& path) {
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return files().writeFileAtomically(path, printer.Str());
}
