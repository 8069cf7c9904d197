// The client logic's data-file check: the selected server's digests, the
// downloads of the files that differ, and one reload once all are current.
#include "Client/ClientLogic.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"

void ClientLogic::dataCheck() {
    sendRequest(WebRequest(WebRequest::Host::Game, "velmora.asmx", "getDataCheck"),
                &ClientLogic::onGetDataCheckResult);
}

void ClientLogic::onGetDataCheckResult(WebAnswer& answer) {
    TiXmlElement* root = answer.root();
    if (!root) return;
    GameRes::getServerData(root);
    bool downloading = false;
    for (const auto& [file, state] : GameRes::m_fileCheckState) {
        if (state != GameRes::kNeedDownload) continue;
        downLoadDataFile(file);
        downloading = true;
    }
    if (!downloading) GameRes::s_DataCheckState = GameRes::kAllUpToDate;
}

void ClientLogic::downLoadDataFile(const std::string& file) {
    GameRes::m_fileCheckState[file] = GameRes::kDownloading;
    sendRequest(WebRequest::dataFile(file), &ClientLogic::downLoadDataFileResult);
}

// A file that did not arrive, or arrived as something other than XML,
// stays downloading: the cached copy is kept and the tables are not
// reloaded in this check.
void ClientLogic::downLoadDataFileResult(WebAnswer& answer) {
    if (answer.failed()) return;
    if (!answer.root()) {
        engine::log("data file %s is not XML; the cached copy stays", answer.tag().c_str());
        return;
    }
    GameRes::saveFile(answer.document(), answer.tag());
    updateCheckState();
}

void ClientLogic::updateCheckState() {
    for (const auto& entry : GameRes::m_fileCheckState) {
        if (entry.second != GameRes::kUpToDate) return;
    }
    GameRes::loadRes(true);
    GameRes::s_DataCheckState = GameRes::kAllUpToDate;
}
