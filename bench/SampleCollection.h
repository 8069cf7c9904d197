/*
 * Brings up the application on a scratch folder and a scripted web back end, then gives it a hero
 * whose cards are read from an XML file. The work sits in the initializer of a function-local
 * static, so later calls return at once and callers share the same state, including any changes
 * they make to it.
 */
#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

// The launched game, once per program, with a class-1 hero owning the client
// tests' sample collection of 300 cards, its first four in the team.
inline void launchWithSampleCollection() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        // No answers are added to this back end, so requests made during the launch stay off the
        // network.
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::shared_ptr<ClientLogic> logic = DC();
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        logic->setOwnRole(hero);
        TiXmlDocument document;
        // The file name is appended directly, so the macro's path must end in a separator. If
        // loading fails, no card is added and no error is raised here.
        if (document.LoadFile(std::string(VELMORA_ANSWERS) + "cards-300.xml")) {
            for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Card"); element;
                 element = element->NextSiblingElement("Card")) {
                auto card = std::make_shared<CardData>();
                card->import(element);
                logic->GetCardManager()->appendCard(card);
            }
        }
        const CardManager::Cards& cards = logic->GetCardManager()->getCards();
        // Slot n takes card n in collection order; the size check leaves slots unfilled when there
        // are fewer than four cards.
        for (int slot = 0; slot < 4 && slot < static_cast<int>(cards.size()); ++slot)
            hero->SetEquipCard(slot, cards[slot]);
        return true;
    }();
    (void)ready;
}
