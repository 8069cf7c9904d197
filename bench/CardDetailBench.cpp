// The card detail popup and the team page's fate list: opening the popup
// for a creature whose abilities add four buffs (under 0.5 ms), and
// rebuilding the fate list of a team of four creatures with three fate
// lines each (under 3 ms).
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Actions/AddEffectAction.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardFateView.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

// Two timings share one application, launched on first use with a hero built from role record 1.
// The popup case puts four effect-adding abilities on one card widget's creature and shows the
// popup for it over and over. The fate case first writes fate records into the global resource
// tables, then gives the hero four equipped cards and has the team page's view rebuild its list.
// Launching comes first in both, because the later setup uses the hero and the resource tables.
constexpr int kTeam[] = {2001, 2003, 2008, 2011};

// The work sits in the initialiser of a static, so only the first call launches and later calls
// return at once. The scratch folder and log capture are declared ahead of it, so they exist
// before the launch begins and last until the program exits.
void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        DC()->setOwnRole(hero);
        return true;
    }();
    (void)ready;
}

// Three lines of three partners each for every team creature.
void addFateRecords() {
    // Each creature gets 3 lines of 3 conditions, so 9 conditions, and the team of four has 36.
    // None of the partners 2002, 2004 and 2005 is in kTeam, so no line is met by a teammate.
    for (int id : kTeam) {
        std::string xml = "<fateEffect id=\"" + std::to_string(id) + "\"><lines>";
        for (int line = 0; line < 3; ++line) {
            xml += "<line name=\"Line\" desc=\"A bonus.\"><conditions>";
            for (int partner : {2002, 2004, 2005})
                xml += "<condition cardIndex=\"" + std::to_string(partner) + "\"/>";
            xml += "</conditions></line>";
        }
        xml += "</lines></fateEffect>";
        TiXmlDocument parsed;
        parsed.Parse(xml.c_str());
        // InsertEndChild stores a copy and returns it. The map must point at that copy, since the
        // parsed document is destroyed at the end of this pass.
        TiXmlNode* added = GameRes::doc_fateEffect.RootElement()->InsertEndChild(*parsed.RootElement());
        GameRes::s_fateEffectRes[id] = added->ToElement();
    }
}

void BM_CardInfoShowFourBuffs(benchmark::State& state) {
    launch();
    engine::RefPtr<CardInfo> popup(CardInfo::Load());
    auto card = std::make_shared<CardData>();
    card->m_cardIndex = 2001;
    engine::RefPtr<CreatureCard> widget(CardManager::CreateCreCardByData(card, false, false));
    // The abilities go onto the creature held by the widget, and the widget is what the popup is
    // given, so they have to be added before the loop.
    for (int effect : {2, 5, 10, 11}) {
        auto adding = std::make_shared<AddEffectAction>();
        adding->m_effectId = effect;
        widget->getCreature()->m_ability.push_back(adding);
    }
    for (auto _ : state) {
        CardInfo::_onShow(nullptr, popup.get(), widget.get(), engine::Selector<>(), "");
        benchmark::DoNotOptimize(popup->getEffectName(3));
    }
}
BENCHMARK(BM_CardInfoShowFourBuffs)->Unit(benchmark::kMicrosecond);

void BM_FateListOfFourCreaturesOfThreeLines(benchmark::State& state) {
    launch();
    addFateRecords();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> hero = logic->getLocalRole();
    for (int slot = 0; slot < 4; ++slot) {
        auto card = std::make_shared<CardData>();
        // The card's own slot is kept apart from its team position: position 2 holds creature 2008
        // under card slot 102.
        card->m_slot = 100 + slot;
        card->m_cardIndex = kTeam[slot];
        card->m_star = 5;
        logic->GetCardManager()->appendCard(card);
        hero->SetEquipCard(slot, card);
    }
    // The team page of a card menu, so that every partner is evaluated.
    engine::RefPtr<CardMenuScene> menu(CardMenuScene::Load());
    // The page is taken from the menu after the cards are equipped, so it is built for a full
    // team.
    auto* page = dynamic_cast<CardEquipPage*>(menu->getPageNode());
    CardFateView* view = page->getFateView();
    for (auto _ : state) {
        // Starting from 0 on each pass keeps one rebuild's height out of the next.
        int height = 0;
        view->setCardFateView(height);
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_FateListOfFourCreaturesOfThreeLines)->Unit(benchmark::kMicrosecond);

}  // namespace
