/*
 * Fills the two scroll lists of a modal popup from two independent requests to the guild service.
 * Once the layout is bound, onNodeLoaded sends both; each answer comes back to its own result
 * method, which clears its list, builds the rows and then resizes the scroll area. Board rows are
 * ranked by points while they are read, whereas log lines keep the order of the answer and are
 * stacked by measured height. An unreadable answer leaves its list as it was. eventLine turns one
 * event into text and colour without touching the popup's state.
 */
#include "Client/Guild/GuildBattleInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Client/ClientLogic.h"
#include "Client/Guild/GBMemberData.h"
#include "Client/Guild/GBMemberSingle.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/TolerantFormat.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/text/LabelTTF.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildBattleInfo";
constexpr const char* kGuildService = "guildService.asmx";
constexpr const char* kLineFont = "SimHei";
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kYellow{255, 255, 0};

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void clearContent(engine::ScrollView* list) {
    if (list && list->getContainer()) list->getContainer()->removeAllChildrenWithCleanup(true);
}

// What an event's nested "eventData" says: the attack strength and the
// damage on both sides.
struct EventData {
    int attackStrength = 0;
    int attackDamage = 0;
    int defendDamage = 0;
    std::string attackGuildName;
    std::string defendGuildName;
};

// The root points into doc, which owns the parsed tree, so doc has to live until the last field is
// copied out. An event without nested data, or without one of its two parts, leaves the fields
// concerned at 0 or empty.
EventData readEventData(const TiXmlElement& event) {
    EventData data;
    TiXmlDocument doc;
    const TiXmlElement* root = WebAnswer::nested(&event, "eventData", doc);
    if (!root) return data;
    if (const TiXmlElement* attack = root->FirstChildElement("AttackCard")) {
        for (const TiXmlElement* card = attack->FirstChildElement("Card"); card;
             card = card->NextSiblingElement("Card")) {
            CardData record;
            record.import(card);
            // Saturating, so a long list of strong cards can't wrap the sum round to a negative
            // strength.
            data.attackStrength = saturatedAdd(data.attackStrength, record.getBattlePoint());
        }
    }
    if (const TiXmlElement* damage = root->FirstChildElement("DamageData")) {
        data.attackDamage = GuildDocument::intAttribute(*damage, "attackDamage");
        data.defendDamage = GuildDocument::intAttribute(*damage, "defendDamage");
        data.attackGuildName = GuildDocument::textAttribute(*damage, "attackGuildName");
        data.defendGuildName = GuildDocument::textAttribute(*damage, "defendGuildName");
    }
    return data;
}

}  // namespace

GuildBattleInfo* GuildBattleInfo::create() {
    return engine::create<GuildBattleInfo>();
}

GuildBattleInfo* GuildBattleInfo::Load() {
    engine::registerClass<GuildBattleInfo, engine::SpriteLoader>("GuildBattleInfo");
    return engine::LayoutReader::read<GuildBattleInfo>("GuildBattleInfo");
}

bool GuildBattleInfo::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool GuildBattleInfo::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollView", m_scrollView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlInfoTitle", m_bmlInfoTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewInfo", m_scrollViewInfo);
    return false;
}

engine::Selector<engine::Ref*> GuildBattleInfo::resolveControlSelector(engine::Ref*,
                                                                       const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &GuildBattleInfo::onClose);
    return {};
}

// Needs the members bound, and checks each for null in case the layout lacks it. The controls get
// -151 against the popup's -150: onTouchBegan claims every touch, so they have to be asked ahead
// of it.
void GuildBattleInfo::onNodeLoaded(Node*, engine::NodeLoader*) {
    if (m_bmlInfoTitle) m_bmlInfoTitle->setString(uiText("GBInfoTitle"));
    if (m_btnClose) m_btnClose->setTouchPriority(kControlPriority);
    for (const auto* list : {&m_scrollView, &m_scrollViewInfo}) {
        if (*list) (*list)->setTouchPriority(kControlPriority);
    }
    getRank();
    getInfo();
}

// Modal: nothing under the popup takes a touch.
bool GuildBattleInfo::onTouchBegan(engine::Touch*) {
    return true;
}

void GuildBattleInfo::onClose(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

// ---- The board ----

void GuildBattleInfo::getRank() {
    WebRequest(WebRequest::Host::Game, kGuildService, "getGuildBattleBoard")
        .send(this, &GuildBattleInfo::getRankResult);
}

// Ranks ascending: a member goes before the first listed one with more points, hence after its
// equals. Points of 50, 20 and 50 give 20, 50, 50, with the later 50 last. Row 0 sits at y 0 and
// each next one 100 higher, so the strongest ends up at the top of a list 300 high.
void GuildBattleInfo::getRankResult(WebAnswer& answer) {
    if (!answer.readable() || !m_scrollView) return;
    clearContent(m_scrollView.get());
    // Each member's sum once, with the member: the insertion compares it
    // with every member listed.
    std::vector<std::pair<int, std::shared_ptr<GBMemberData>>> board;
    for (const TiXmlElement* child = answer.root()->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // Tested before the insertion, so the 201st child is still taken and the 202nd ends the
        // loop. The cut goes by the answer's order, whatever points the remaining members have.
        if (board.size() > kBoardLimit) break;
        auto member = std::make_shared<GBMemberData>();
        member->load(child);
        const int points = member->getBP();
        auto at = std::find_if(board.begin(), board.end(),
                               [points](const auto& listed) { return listed.first > points; });
        board.insert(at, {points, member});
    }
    Node* content = m_scrollView->getContainer();
    for (size_t i = 0; i < board.size(); ++i) {
        GBMemberSingle* row = GBMemberSingle::Load();
        // A row that fails to load leaves a gap, as both position and total height go by the index
        // in the board.
        if (!row) continue;
        row->setPosition(row->getContentSize().width / 2 + kRowOffsetX, kRowHeight * static_cast<float>(i));
        row->setMemberData(board[i].second);
        content->addChild(row);
    }
    m_scrollView->setContentSize(
        engine::Size(m_scrollView->getContentSize().width, kRowHeight * static_cast<float>(board.size())));
    m_scrollView->setContentOffset(m_scrollView->minContainerOffset(), false);
}

// ---- The event log ----

void GuildBattleInfo::getInfo() {
    // The log is asked for by player and guild, so without the client logic no request goes out
    // and the list stays as it is.
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "getGuildBattleEvent")
        .field("uid", logic->getUserId())
        .field("guildId", logic->getGuildId())
        .send(this, &GuildBattleInfo::getInfoResult);
}

// The suffix is appended after filling: the time text is a UI text of its
// own and may hold a "%", which would otherwise be read as a directive.
bool GuildBattleInfo::eventLine(const TiXmlElement& event, std::string& text, engine::Color3B& colour) {
    const int type = WebAnswer::childInt(&event, "type");
    const int scene = WebAnswer::childInt(&event, "scene");
    const int attackGuild = WebAnswer::childInt(&event, "attackGuild");
    const int defendGuild = WebAnswer::childInt(&event, "deffendGUild");
    // An id of 0 or less names no scene; the line is then filled with an empty name.
    const std::string sceneName = scene > 0 ? uiText(tolerantFormat("sceneName%d", scene)) : "";
    std::shared_ptr<ClientLogic> logic = DC();
    const bool timed = WebAnswer::hasText(event.FirstChildElement("time"));
    // The passed time needs both the event's time text and the client logic; lacking either, the
    // line simply has no suffix.
    const std::string suffix =
        timed && logic ? "(" + logic->getGtimePassedNow(WebAnswer::childText(&event, "time")) + ")" : "";
    const EventData data = readEventData(event);
    const int playerGuild = logic ? logic->getGuildId() : -1;
    text.clear();
    switch (type) {
        case 1:
            colour = kWhite;
            if (playerGuild == attackGuild) {
                text = tolerantFormat(uiText("Info1Attack"), data.attackGuildName, data.attackStrength,
                                      sceneName);
            } else if (playerGuild == defendGuild) {
                text = tolerantFormat(uiText("Info1Defend"), data.attackGuildName, data.attackStrength,
                                      sceneName);
            } else {
                // An event of this type between two other guilds: the text stays empty and gets no
                // suffix, yet true still makes the line white. getInfoResult adds that empty line
                // all the same.
                return true;
            }
            break;
        case 2:
            colour = kRed;
            text = tolerantFormat(uiText("Info2"), data.attackGuildName, sceneName, data.attackDamage,
                                  data.defendDamage);
            break;
        case 3:
            colour = kYellow;
            text = tolerantFormat(uiText("Info3"), data.attackGuildName, sceneName);
            break;
        case 4:
            colour = kYellow;
            text = tolerantFormat(uiText("Info4"), data.attackGuildName, sceneName);
            break;
        default:
            // By now the text is cleared and the colour untouched, so an unknown type gives an
            // empty line in the label's own colour.
            return false;
    }
    text += suffix;
    return true;
}

void GuildBattleInfo::getInfoResult(WebAnswer& answer) {
    if (!answer.readable() || !m_scrollViewInfo) return;
    clearContent(m_scrollViewInfo.get());
    Node* content = m_scrollViewInfo->getContainer();
    // The wrapping width is half the content width less 100: a content 600 wide gives lines of
    // 200.
    const float width = m_scrollViewInfo->getContentSize().width * 0.5f - 100;
    float y = 0;
    for (const TiXmlElement* event = answer.root()->FirstChildElement(); event;
         event = event->NextSiblingElement()) {
        engine::LabelTTF* line = engine::LabelTTF::create("", kLineFont, kLineFontSize);
        if (!line) continue;
        std::string text;
        engine::Color3B colour = line->getColor();
        if (eventLine(*event, text, colour)) line->setColor(colour);
        line->setDimensions(engine::Size(width, 0));
        line->setHorizontalAlignment(engine::TextAlignment::Left);
        line->setString(text);
        line->setPosition(0, y);
        content->addChild(line);
        y = std::floor(y) + line->getContentSize().height;
    }
    m_scrollViewInfo->setContentSize(engine::Size(m_scrollViewInfo->getContentSize().width, y));
    m_scrollViewInfo->setContentOffset(m_scrollViewInfo->minContainerOffset(), false);
}
