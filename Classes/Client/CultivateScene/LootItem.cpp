/*
 * Fills one row of the loot list and carries a tap on it through to a battle. Loading the layout
 * binds the labels and pictures and then builds the progress bar; setLootItem() comes after that,
 * because it skips whatever does not exist yet. It also stores the uid and name that the later
 * steps depend on. A tap opens a question, its confirmation sends the request, and the answer
 * either becomes three messages to the client logic or a hint in a box.
 */
#include "Client/CultivateScene/LootItem.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "Battle/Role.h"
#include "Client/ActScene/ActPortraits.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/LootHints.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/CultivateScene/LootItem";
constexpr int kAccepted = 1;
// These two results need the remaining time worked into their text, so they are handled before the
// general lookup in lootRefusalKey().
constexpr int kWithTimeLeft = 6;
constexpr int kWaitAndTimeLeft = 9;

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Minutes of a training gone by since it started, as a share of its run.
float trainingShare(const std::string& startTime) {
    std::shared_ptr<ClientLogic> logic = DC();
    long start = 0;
    // A start time that cannot be parsed gives an empty bar instead of a share computed from a
    // zero start.
    if (!logic || ClientLogic::API_StringToTime(startTime, start) != 0) return 0;
    long now = 0;
    logic->GetTime(now);
    const long minutes = (now - start) / 60;
    // Whole minutes count: 5459 seconds are 90 minutes, and 90 * 100 / 240 gives 37.5. The clamp
    // keeps 300 minutes at 100 instead of 125, and a start later than the current time at 0.
    return std::clamp(static_cast<float>(minutes) * 100.0f / LootItem::kTrainingMinutes, 0.0f, 100.0f);
}

}  // namespace

LootItem* LootItem::create() {
    return engine::create<LootItem>();
}

bool LootItem::init() {
    if (!engine::Touchable<engine::Sprite>::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void LootItem::setLootItem(const std::string& uid, int party, int level, const std::string& name,
                           const std::string& startTime, const std::vector<int>& cardIds,
                           const std::vector<int>&) {
    m_uid = uid;
    m_name = name;
    if (m_lbbmLv) m_lbbmLv->setString(std::to_string(level));
    if (m_labUserName) m_labUserName->setString(name);
    // The experience depends on the level alone: level 30 shows 2000 + 100 * 30 = 5000.
    if (m_lbbmExp) m_lbbmExp->setString(std::to_string(kBaseExp + kExpPerLevel * level));
    if (m_bar) m_bar->setPercentage(trainingShare(startTime));
    // Picture 0 is the hero, and picture k shows card k - 1. With two card ids, pictures 1 and 2
    // are filled and 3 and 4 are skipped, staying as they were; ids after the fourth are not
    // shown.
    for (int k = 0; k < kPictures; ++k) {
        std::string picture;
        if (k == 0) {
            picture = ActPortraits::classPortrait(party);
        } else if (static_cast<size_t>(k) <= cardIds.size()) {
            picture = ActPortraits::cardHead(cardIds[static_cast<size_t>(k - 1)]);
        }
        if (picture.empty() || !m_pictures[k]) continue;
        PopupSupport::showFrame(m_pictures[k].get(), picture);
        m_pictures[k]->setVisible(true);
    }
}

// The touch is converted to the parent's space because the row's position is given there. The box
// is centred on that position, which presumes a middle anchor: at (200, 100) with size 300 x 80 it
// spans 50 to 350 and 60 to 140. A row without a parent holds no touch.
bool LootItem::holds(engine::Touch* touch) const {
    if (!getParent()) return false;
    const engine::Point at = getParent()->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    const engine::Point& centre = getPosition();
    return engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)
        .containsPoint(at);
}

bool LootItem::onTouchBegan(engine::Touch* touch) {
    return holds(touch);
}

// The release point is tested again, so sliding off the row before letting go cancels the tap. A
// row that has not been given a uid does not react.
void LootItem::onTouchEnded(engine::Touch* touch) {
    if (!holds(touch) || m_uid.empty()) return;
    MessageBox3::onSetMessage(text("LootHint1") + m_name + text("LootHint2"), this, false,
                              engine::CallFunc::create(this, &LootItem::onLoot), "", false);
}

// Runs as the callback of the question box. The field uid is the local player and lootuid the
// row's player; the answer goes to onLootResult().
void LootItem::onLoot() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "loot")
        .field("uid", logic->getUserId())
        .field("lootuid", m_uid)
        .field("canAvenge", 1)
        .overlay(this, nullptr, false)
        .send(this, &LootItem::onLootResult);
}

void LootItem::onLootResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const int result = WebAnswer::childInt(root, "result");
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // A battle needs both the Table element, which describes the opponent, and the accepted
    // result. Without a Table the result is only turned into a message.
    if (const TiXmlElement* table = root->FirstChildElement("Table")) {
        if (result != kAccepted) return;
        auto rival = std::make_shared<Role>();
        // The opponent gets a new role and a new card manager, so reading the answer does not fill
        // the local player's objects.
        logic->readRole(table, rival, std::make_shared<CardManager>());
        // The order matters: the local role is selected first, then the battle is created with the
        // opponent, and only then is it started.
        auto select = REQ_SelectRole::create();
        select->role = logic->getLocalRole();
        logic->sentToServer(select);
        auto create = REQ_CreateBattle::create();
        create->mode = kStoredTeamMode;
        create->opponentRole = rival;
        logic->sentToServer(create);
        auto start = REQ_StartBattle::create();
        start->stageId = 0;
        logic->sentToServer(start);
        return;
    }
    std::string message;
    const std::string timeLeft = WebAnswer::childText(root, "timeLeft");
    if (result == kWithTimeLeft) {
        message = timeLeft + text("LootHint7");
    } else if (result == kWaitAndTimeLeft) {
        // A null key means the code has no text, and the method then ends without opening a box.
        message = text("LootHint10") + timeLeft + text("LootHint11");
    } else if (const char* key = lootRefusalKey(result)) {
        message = text(key);
    } else {
        return;
    }
    MessageBox2::onSetMessage(message, this, false, "", nullptr);
}

bool LootItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labUserName", m_labUserName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExp", m_lbbmExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLootItem1", m_lbbmLootItem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprExpBar", m_sprExpBar);
    for (int k = 0; k < kPictures; ++k) {
        // Layout names count from 1 and the arrays from 0, so k = 0 binds sprPic1Back, sprPic1 and
        // sprPic1Frame.
        const std::string name = "sprPic" + std::to_string(k + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, (name + "Back").c_str(), m_backs[k]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name.c_str(), m_pictures[k]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, (name + "Frame").c_str(), m_frames[k]);
    }
    return false;
}

void LootItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbbmLootItem1) m_lbbmLootItem1->setString(text("LootItem1"));
    engine::Sprite* fill = engine::Sprite::create();
    PopupSupport::showFrame(fill, kBarFrame);
    // The bar is made even if the layout has no sprExpBar, so setLootItem() can still set its
    // percentage; it is just not attached to anything.
    m_bar = engine::ProgressTimer::create(fill);
    m_bar->setType(engine::ProgressTimerType::Bar);
    m_bar->setAnchorPoint(engine::Point(0, 0));
    // Only the width changes, and the midpoint at the left edge makes the bar grow rightwards: at
    // 37.5 percent the left 37.5 percent of the picture shows.
    m_bar->setBarChangeRate(engine::Point(1, 0));
    m_bar->setMidpoint(engine::Point(0, 0.5f));
    if (m_sprExpBar) m_sprExpBar->addChild(m_bar.get());
}
