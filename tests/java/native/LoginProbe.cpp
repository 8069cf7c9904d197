// The login round trip's own native library: scripted web answers for the
// game library, and a role creation driven through its client logic.
#include <jni.h>

#include <memory>
#include <string>

#include "Client/ClientLogic.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/GameApp.h"
#include "Client/WebSettings.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

constexpr const char* kEntryHost = "entry.test";

std::shared_ptr<engine::ScriptedHttpBackend>& web() {
    static std::shared_ptr<engine::ScriptedHttpBackend> s_web;
    return s_web;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_LoginProbe_install(JNIEnv*, jclass) {
    web() = std::make_shared<engine::ScriptedHttpBackend>();
    const std::string entry =
        std::string("http://") + kEntryHost + "/velmora_entrance/velmora_entrance.asmx/";
    web()->addAnswer(entry + "getUpdateUrlNew", "<string/>");
    web()->addAnswer(entry + "getServerData",
                     "<NewDataSet><GroupServer><m_serverID>7</m_serverID><m_domain>game.test</m_domain>"
                     "</GroupServer></NewDataSet>");
    web()->addAnswer("http://game.test/velmora.asmx/getDataCheck", "<ArrayOfDataCheck/>");
    web()->addAnswer("http://game.test/velmora.asmx/createRole", "<int>0</int>");
    engine::HttpClient::getInstance()->setBackend(web());
    WebSettings::setEntryHost(kEntryHost);
}

// The server list, the role-class screen and a role creation answered 0;
// then the login notice the player data gives. Reports what was selected.
JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_LoginProbe_createRole(JNIEnv* env, jclass) {
    engine::Director* director = engine::Director::getInstance();
    director->step(1);
    std::shared_ptr<ClientLogic> logic = GameApp::DC();
    logic->getServerData();
    director->step(2);
    logic->setUserId("10001");
    director->replaceScene(CreateRoleScene::scene());
    director->step(1);
    logic->createRole("Hero", 2);
    director->step(2);
    logic->onLoginOk();
    std::string report = "server=" + std::to_string(logic->getSelectedServerId()) +
                         " sent=" + std::to_string(web()->sent().size());
    return engine::JniBridge::stringToJstring(env, report);
}

}  // extern "C"
