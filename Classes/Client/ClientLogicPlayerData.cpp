// The client logic's player-data requests, sent after a login and a role
// creation; their answers are only logged so far.
#include "Client/ClientLogic.h"
#include "Client/WebRequest.h"

namespace {

void sendForUser(const char* service, const char* method, const std::string& uid) {
    WebRequest(WebRequest::Host::Game, service, method).field("uid", uid).send();
}

}  // namespace

void ClientLogic::updateRole() {
    sendForUser("velmora.asmx", "getUserData", m_userId);
}

void ClientLogic::updateDayly() {
    sendForUser("DaylyTaskService.asmx", "getUserDayly", m_userId);
}

void ClientLogic::updateSceneRecord() {
    sendForUser("velmora.asmx", "getSceneRecord", m_userId);
}

void ClientLogic::updateCultivateRecord() {
    sendForUser("velmora.asmx", "getCultivateRecord", m_userId);
}
