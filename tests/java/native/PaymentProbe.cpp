// The payment round trip's own native library: a server that mixes the
// payment channels selected through scripted web answers, and the client
// logic's pending channel choices.
#include <jni.h>

#include <memory>
#include <string>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Client/WebSettings.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

constexpr const char* kEntryHost = "entry.test";
// Past the tutorial step from which the channels may be mixed.
constexpr int kMixingStep = 70;

std::shared_ptr<engine::ScriptedHttpBackend>& web() {
    static std::shared_ptr<engine::ScriptedHttpBackend> s_web;
    return s_web;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_PaymentProbe_install(JNIEnv*, jclass) {
    web() = std::make_shared<engine::ScriptedHttpBackend>();
    const std::string entry =
        std::string("http://") + kEntryHost + "/velmora_entrance/velmora_entrance.asmx/";
    web()->addAnswer(entry + "getUpdateUrlNew", "<string/>");
    web()->addAnswer(entry + "getServerData",
                     "<NewDataSet><GroupServer><m_serverID>3</m_serverID><m_domain>game.test</m_domain>"
                     "<MyCardGPMix>1</MyCardGPMix></GroupServer></NewDataSet>");
    web()->addAnswer("http://game.test/velmora.asmx/getDataCheck", "<ArrayOfDataCheck/>");
    engine::HttpClient::getInstance()->setBackend(web());
    WebSettings::setEntryHost(kEntryHost);
}

// The server list answered and the tutorial past step 69; the choices the
// payment-channel popup would queue, oldest first ('1' card payment, '0'
// the store).
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_PaymentProbe_queue(JNIEnv* env, jclass,
                                                                         jstring choices) {
    engine::Director* director = engine::Director::getInstance();
    director->step(1);
    std::shared_ptr<ClientLogic> logic = GameApp::DC();
    logic->getServerData();
    director->step(2);
    Tutorial::setTutorialStep(kMixingStep, true);
    std::list<bool>& pending = logic->getPayChoices();
    pending.clear();
    for (char choice : engine::JniBridge::jstringToString(env, choices)) pending.push_back(choice == '1');
}

// The selected server and the choices still pending.
JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_PaymentProbe_pending(JNIEnv* env, jclass) {
    std::shared_ptr<ClientLogic> logic = GameApp::DC();
    std::string report = "server=" + std::to_string(logic->getSelectedServerId()) + " pending=";
    for (bool card : logic->getPayChoices()) report += card ? '1' : '0';
    return engine::JniBridge::stringToJstring(env, report);
}

}  // extern "C"
