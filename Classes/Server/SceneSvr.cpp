/*
 * Answers the enter and move requests on the server's remote bus, and hears on its own bus what
 * the walk maps post. A role keeps its map in m_scene between requests. A monster block met on a
 * move comes back through onPlayerStartBattle, which feeds two ordinary battle requests to the
 * server.
 */
#include "Server/SceneSvr.h"

#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "Model/SceneData.h"
#include "Server/ServerLogic.h"

void SceneSvr::onInstall() {
    m_server->installRemoteEventHandle(EventCallback(this, &SceneSvr::handle_REQ_EnterScene));
    m_server->installRemoteEventHandle(EventCallback(this, &SceneSvr::handle_REQ_SceneMove));
    m_bus.install(EventCallback(this, &SceneSvr::onPlayerStartBattle));
}

void SceneSvr::handle_REQ_EnterScene(REQ_EnterScene* request) {
    auto role = m_server->findPlayerRole(request->pid);
    if (!role) return;
    role->m_scene = std::make_shared<SceneData>();
    role->m_scene->init(&m_bus);
    auto answer = RSP_EnterScene::create();
    answer->scene = role->m_scene;
    role->notify(answer);
}

void SceneSvr::handle_REQ_SceneMove(REQ_SceneMove* request) {
    auto role = m_server->findPlayerRole(request->pid);
    // A role that has no map yet gets no answer.
    if (!role || !role->m_scene) return;
    role->m_scene->move(role.get(), kLinkForward);
}

void SceneSvr::onPlayerStartBattle(SEV_StartPveBattle* event) {
    auto create = REQ_CreateBattle::create();
    create->pid = event->pid;
    create->npcRoleId = event->monsterId;
    create->mode = 0;
    // Creation goes before the start, which names only the pid.
    m_server->receiveClientEvent(create.get());
    auto start = REQ_StartBattle::create();
    start->pid = event->pid;
    m_server->receiveClientEvent(start.get());
}
