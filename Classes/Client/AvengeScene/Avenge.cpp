/*
 * Runs the revenge screen, whose two lists, records and informs, are filled by one request sent as
 * soon as the layout is loaded. The answer refills m_records and m_informs, and setAvenge() draws
 * the chosen list and keeps the attention dot in step with the informs. A revenge can be asked for
 * in two ways, and both answers meet in startRevenge(), which reads the opponent and sends the
 * battle requests. From then on m_battleSent turns further revenges away.
 */
#include "Client/AvengeScene/Avenge.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "Battle/Role.h"
#include "Client/AvengeScene/AvengeCheck.h"
#include "Client/AvengeScene/AvengeData.h"
#include "Client/AvengeScene/AvengeInformData.h"
#include "Client/AvengeScene/AvengeInformItem.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "Client/AvengeScene/AvengeView.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameApp.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LootHints.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/AvengeScene/Avenge";
constexpr const char* kService = "velmora.asmx";
constexpr int kDone = 1;
constexpr int kStoredTeamMode = 2;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

std::string userId() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getUserId() : std::string();
}

// The class is 0 when there is no client logic or no local role.
int roleClass() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    return role ? role->m_party : 0;
}

// The elements of a nested list document, or false (logged) when the child
// is there but its text does not parse, which leaves the list as it was.
template <class Record, class Read>
bool readList(const TiXmlElement* root, const char* child, const char* element,
              std::vector<std::shared_ptr<Record>>& list, Read read) {
    // A missing child also returns false and keeps the list, but without a log line.
    if (!root->FirstChildElement(child)) return false;
    TiXmlDocument document;
    const TiXmlElement* nested = WebAnswer::nested(root, child, document);
    if (!nested) {
        engine::log("getPvPRecord: \"%s\" holds no document", child);
        return false;
    }
    // Cleared only once the text has parsed, so a failure keeps the old entries, while a document
    // without matching elements empties the list.
    list.clear();
    for (const TiXmlElement* entry = nested->FirstChildElement(element); entry;
         entry = entry->NextSiblingElement(element))
        list.push_back(std::make_shared<Record>(read(*entry)));
    return true;
}

}  // namespace

Avenge* Avenge::create() {
    return engine::create<Avenge>();
}

Avenge* Avenge::Load() {
    // The loaders have to be registered before the layout is read, since the reader finds the
    // classes by these names.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("Avenge", AvengeLoader::loader());
    library->registerNodeLoader("AvengeItem", AvengeItemLoader::loader());
    library->registerNodeLoader("AvengeInformItem", AvengeInformItemLoader::loader());
    library->registerNodeLoader("AvengeView", AvengeViewLoader::loader());
    library->registerNodeLoader("AvengeCheck", AvengeCheckLoader::loader());
    library->registerNodeLoader("ItemSingle", ItemSingleLoader::loader());
    return engine::LayoutReader::read<Avenge>("Avenge");
}

engine::Scene* Avenge::scene() {
    return screenScene(Load());
}

bool Avenge::init() {
    if (!engine::Layer::init()) return false;
    // Marks the screen as open in the client logic; onExit() takes the mark back.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Revenge, true);
    return true;
}

void Avenge::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Revenge, false);
    engine::Layer::onExit();
}

void Avenge::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

AvengeView* Avenge::getAvengeView() const {
    // Null when the scroll view is not bound or its container is of another class, so callers have
    // to check.
    return m_avengeView ? dynamic_cast<AvengeView*>(m_avengeView->getContainer()) : nullptr;
}

// ---- Tabs ----

void Avenge::setAvenge(int tab) {
    playSound(kTabSound);
    AvengeView* view = getAvengeView();
    // Another tab number draws no list, but the sound still plays and the dot is still refreshed.
    if (view && (tab == kRecordsTab || tab == kInformsTab)) {
        int height = 0;
        if (tab == kRecordsTab) {
            view->setAvengeView(height, m_records);
        } else {
            view->setAvengeInformView(height, m_informs);
        }
        // The new height goes in before the offset is asked for, so that the offset fits the list
        // just drawn and not the one before it.
        m_avengeView->setContentSize(
            engine::Size(m_avengeView->getContentSize().width, static_cast<float>(height)));
        m_avengeView->setContentOffset(engine::Point(0, m_avengeView->minContainerOffset().y), false);
    }
    // The dot follows the informs held, not the tab shown: it stays while the informs tab is open
    // and goes when the last inform is removed.
    if (!m_informs.empty()) {
        createAttention(m_btnInformView.get(), kInformDot);
    } else {
        clearAttention(kInformDot);
    }
}

void Avenge::createAttention(engine::Node* node, int tag) {
    // The old dot with this tag goes first, so repeated tab changes leave one dot and do not stack
    // them. This happens even when the node is null.
    clearAttention(tag);
    if (!node) return;
    engine::Sprite* dot = engine::Sprite::create();
    PopupSupport::showFrame(dot, kDotPicture);
    dot->setPosition(kDotX, kDotY);
    dot->setScaleX(kDotScaleX);
    dot->setScaleY(kDotScaleY);
    dot->setTag(tag);
    node->addChild(dot);
    m_dots.emplace_back(dot);
}

void Avenge::clearAttention(int tag) {
    // A partition keeps the matching dots intact behind the kept ones, where they can still be
    // detached from their parents before the erase. std::remove_if would leave that tail in an
    // unspecified state.
    auto kept = std::stable_partition(
        m_dots.begin(), m_dots.end(),
        [tag](const engine::RefPtr<engine::Sprite>& dot) { return dot->getTag() != tag; });
    for (auto dot = kept; dot != m_dots.end(); ++dot) {
        if ((*dot)->getParent()) (*dot)->removeFromParentAndCleanup(true);
    }
    m_dots.erase(kept, m_dots.end());
}

void Avenge::removeInforms(const std::string& informCode) {
    // Every inform with the code goes, duplicates included, and the informs tab is then drawn
    // again from the shortened list, even when nothing matched.
    m_informs.erase(std::remove_if(m_informs.begin(), m_informs.end(),
                                   [&](const std::shared_ptr<AvengeInformData>& inform) {
                                       return inform->informCode == informCode;
                                   }),
                    m_informs.end());
    setAvenge(kInformsTab);
}

void Avenge::onClose(engine::Ref*) {
    playSound(kButtonSound);
    engine::Director::getInstance()->popScene();
}

void Avenge::onAvengeView(engine::Ref*) {
    playSound(kButtonSound);
    setAvenge(kRecordsTab);
}

void Avenge::onInformView(engine::Ref*) {
    // Two sounds are started by a tap: the button's here and the tab's in setAvenge().
    playSound(kButtonSound);
    setAvenge(kInformsTab);
}

// ---- Records ----

void Avenge::getPvPRecord() {
    WebRequest(WebRequest::Host::Game, kService, "getPvPRecord")
        .field("uid", userId())
        .overlay(this)
        .send(this, &Avenge::getPvPRecordResult);
}

void Avenge::getPvPRecordResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    // Any other result leaves both lists and the view as they were.
    if (WebAnswer::childInt(root, "result") != kDone) return;
    readList(root, "pvpRecords", "PvPRecord", m_records, &AvengeData::fromXml);
    // The player's class is looked up once and copied into the reader, which needs it for each
    // inform.
    const int cls = roleClass();
    readList(root, "informs", "Inform", m_informs,
             [cls](const TiXmlElement& inform) { return AvengeInformData::fromXml(inform, cls); });
    // The results of readList() are not needed here: a list that could not be read keeps its
    // former entries and is drawn with them.
    setAvenge(kRecordsTab);
}

// ---- Revenge ----

void Avenge::onAvengeMode2(const std::string& uid) {
    // Stops new requests after a battle was sent. Two requests may still be under way together, so
    // startRevenge() tests the flag again when an answer arrives.
    if (m_battleSent) return;
    WebRequest(WebRequest::Host::Game, kService, "avenge")
        .field("sender_uid", userId())
        .field("avenge_uid", uid)
        .overlay(this)
        .send(this, &Avenge::onAvengeMode2Result);
}

void Avenge::onAvengeMode3(const std::string& uid) {
    if (m_battleSent) return;
    WebRequest(WebRequest::Host::Game, kService, "loot")
        .field("uid", userId())
        .field("lootuid", uid)
        .field("canAvenge", 0)
        .overlay(this)
        .send(this, &Avenge::onAvengeMode3Result);
}

// A revenge answered after the player left the screen starts no battle.
void Avenge::onAvengeMode2Result(WebAnswer& answer) {
    if (!answer.readable() || !isRunning()) return;
    startRevenge(answer);
}

void Avenge::onAvengeMode3Result(WebAnswer& answer) {
    if (!answer.readable() || !isRunning()) return;
    // A hint is shown only for an answer without a table. One that has a table but starts no
    // battle, for instance because another was already sent, ends here silently.
    if (startRevenge(answer) || answer.table()) return;
    const TiXmlElement* root = answer.root();
    if (root->FirstChildElement("result")) showLootHint(root, WebAnswer::childInt(root, "result"));
}

bool Avenge::startRevenge(WebAnswer& answer) {
    const TiXmlElement* table = answer.table();
    // A battle needs the opponent's table, a result of 1 and no battle sent before. Failing any of
    // these returns false before anything is changed or sent.
    if (!table || WebAnswer::childInt(answer.root(), "result") != kDone || m_battleSent) return false;
    std::shared_ptr<ClientLogic> logic = DC();
    GameApp* app = GameApp::App();
    if (!logic || !app) return false;
    auto opponent = std::make_shared<Role>();
    logic->readRole(table, opponent, std::make_shared<CardManager>());
    // Set before the requests go out, and after the checks for logic and app, so a failed attempt
    // does not block the next one.
    m_battleSent = true;

    // The order matters: the player's own role is selected first, then the battle is created with
    // the opponent, and only then is it started.
    auto select = REQ_SelectRole::create();
    select->role = logic->getOwnRole();
    app->sentToServer(select);
    auto create = REQ_CreateBattle::create();
    create->mode = kStoredTeamMode;
    create->opponentRole = opponent;
    app->sentToServer(create);
    app->sentToServer(REQ_StartBattle::create());
    return true;
}

void Avenge::showLootHint(const TiXmlElement* root, int result) {
    std::string text;
    // The shared refusal texts come first; results 6 and 9 are looked at only when there is no key
    // for them.
    if (const char* key = lootRefusalKey(result)) {
        text = uiText(key);
    } else if (result == 6) {
        text = WebAnswer::childText(root, "timeLeft") + uiText("LootHint7");
    } else if (result == 9) {
        // The time left is placed between two texts, so a timeLeft of "5" reads as LootHint10, 5,
        // LootHint11. Result 6 puts it in front of a single text.
        text = uiText("LootHint10") + WebAnswer::childText(root, "timeLeft") + uiText("LootHint11");
    } else {
        // An unknown result opens no message box.
        return;
    }
    MessageBox2::onSetMessage(text, this, true, "", nullptr);
}

// ---- Layout ----

bool Avenge::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "avengeView", m_avengeView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAvengeView", m_lbbmAvengeView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmInformView", m_lbbmInformView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAvengeView", m_btnAvengeView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnInformView", m_btnInformView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "avengeCheck", m_avengeCheck);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    // Reached for a name that is not in the list above.
    return false;
}

engine::Selector<engine::Ref*> Avenge::resolveControlSelector(engine::Ref*, const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &Avenge::onClose);
    if (selectorName == "onAvengeView") return engine::selector(this, &Avenge::onAvengeView);
    if (selectorName == "onInformView") return engine::selector(this, &Avenge::onInformView);
    // An empty selector tells that the name is not one of this screen's.
    return {};
}

void Avenge::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    const std::string records = uiText("Avenge1");
    // The title and the first tab share one text. Each label is tested because the layout may not
    // have bound it.
    if (m_lbbmTitle) m_lbbmTitle->setString(records);
    if (m_lbbmAvengeView) m_lbbmAvengeView->setString(records);
    if (m_lbbmInformView) m_lbbmInformView->setString(uiText("Avenge2"));
    // Sent only now that the members are bound, as the answer draws into m_avengeView and hangs
    // the dot on m_btnInformView.
    getPvPRecord();
    setKeypadEnabled(true);
    // The check panel starts hidden.
    PopupSupport::show(m_avengeCheck, false);
}
