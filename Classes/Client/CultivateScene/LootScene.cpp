/*
 * Runs the raid-target screen from layout loading to the filled rows. Reading the layout hands
 * named nodes to assignMember, and onNodeLoaded then sets the captions, copies the balances from
 * the local role and sends the getLoot request. The answer comes back to getLootResult, which
 * fills or hides the rows and works out the price and the remaining wait. Labels and rows are
 * checked for null before use, so a layout that lacks one of them loses just that part of the
 * display.
 */
#include "Client/CultivateScene/LootScene.h"

#include <tinyxml.h>

#include <memory>
#include <vector>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CultivateScene/LootItem.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/CultivateScene/LootScene";
constexpr int kOk = 0;

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

LootScene* LootScene::create() {
    return engine::create<LootScene>();
}

LootScene* LootScene::load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // Both loaders must be registered before the read, because the reader builds custom nodes
    // through the library.
    library->registerNodeLoader("Loot", LootSceneLoader::loader());
    library->registerNodeLoader("LootItem", LootItemLoader::loader());
    return engine::LayoutReader::read<LootScene>("Loot");
}

engine::Scene* LootScene::scene() {
    return screenScene(load());
}

void LootScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void LootScene::updateconsume() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a role the labels keep their present text instead of dropping to zero.
    if (!role) return;
    if (m_labEnergy) m_labEnergy->setString(std::to_string(role->m_enegy));
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
}

void LootScene::updateLoot() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "getLoot")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &LootScene::getLootResult);
}

void LootScene::getLootResult(WebAnswer& answer) {
    // An unreadable answer, or a result other than 0, leaves rows, price and wait as they were.
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    if (WebAnswer::childInt(root, "result") != kOk) return;
    const std::string lootTime = WebAnswer::childText(root, "lootTime");
    const int loots = WebAnswer::childInt(root, "loot");
    // TinyXML elements belong to their document, so it has to live as long as list and its
    // children are walked.
    TiXmlDocument document;
    const TiXmlElement* list = WebAnswer::nested(root, "loots", document);
    if (!list) return;

    int filled = 0;
    // Entries past the third are ignored. A loot without cards still takes a row, with two empty
    // vectors.
    for (const TiXmlElement* loot = list->FirstChildElement("Loot"); loot && filled < kRows;
         loot = loot->NextSiblingElement("Loot")) {
        std::vector<int> cardIds;
        std::vector<int> cardStars;
        for (const TiXmlElement* card = loot->FirstChildElement("Card"); card;
             card = card->NextSiblingElement("Card")) {
            // Each card adds to both vectors, and a missing attribute becomes 0, so one position
            // describes the same card in both.
            cardIds.push_back(xml::intOr(card, "cardIndex", 0));
            cardStars.push_back(xml::intOr(card, "start", 0));
        }
        if (LootItem* row = m_rows[filled].get())
            row->setLootItem(xml::textOr(loot, "uid"), xml::intOr(loot, "party", 0),
                             xml::intOr(loot, "lv", 0), xml::textOr(loot, "name"),
                             xml::textOr(loot, "startTime"), cardIds, cardStars);
        // Counted even when the layout lacks the row, so the second entry goes to the second row
        // in any case.
        ++filled;
    }
    // With one entry, filled is 1 and the second and third rows are hidden.
    for (int k = filled; k < kRows; ++k) {
        if (m_rows[k]) m_rows[k]->setVisible(false);
    }

    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // A level 10 role sees 1000 + 200 * 10 = 3000; without a role the level counts as 0 and the
    // label reads 1000.
    if (m_lbbmCost2)
        m_lbbmCost2->setString(std::to_string(kBasePrice + kPricePerLevel * (role ? role->m_level : 0)));
    if (m_lbbmLoot) {
        m_lbbmLoot->setString(text("Loot3") + std::to_string(loots));
        m_lbbmLoot->setVisible(false);
    }
    if (!m_lbbmLootTime) return;
    if (lootTime.empty()) {
        m_lbbmLootTime->setVisible(false);
        return;
    }
    long last = 0;
    // A nonzero return means the text did not convert; no wait can be worked out, and the label
    // keeps its state.
    if (!logic || ClientLogic::API_StringToTime(lootTime, last) != 0) return;
    long now = 0;
    logic->GetTime(now);
    // Both times are in seconds, so this gives whole minutes: 1530 seconds after lootTime elapsed
    // is 25 and left is 35. From 60 minutes on left is 0, which hides the label.
    const long elapsed = (now - last) / 60;
    const long left = elapsed < kWaitMinutes ? kWaitMinutes - elapsed : 0;
    m_lbbmLootTime->setString(text("Loot4") + std::to_string(left) + text("Loot5"));
    m_lbbmLootTime->setVisible(left != 0);
}

void LootScene::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

bool LootScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEnergy", m_labEnergy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCost", m_lbbmCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCost2", m_lbbmCost2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLoot", m_lbbmLoot);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLootTime", m_lbbmLootTime);
    // Layout names count from 1 and the array from 0, so "lootItem1" goes to m_rows[0].
    for (int k = 0; k < kRows; ++k)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lootItem" + std::to_string(k + 1)).c_str(),
                           m_rows[k]);
    return false;
}

engine::Selector<engine::Ref*> LootScene::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &LootScene::onClose);
    // An empty selector tells the caller that the name is not handled here.
    return {};
}

void LootScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Key events must be switched on for keyBackClicked to be called.
    setKeypadEnabled(true);
    if (m_lbbmTitle) m_lbbmTitle->setString(text("Loot1"));
    if (m_lbbmCost) m_lbbmCost->setString(text("Loot2"));
    updateconsume();
    updateLoot();
}
