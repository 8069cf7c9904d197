/*
 * Runs a window whose four pages share one scroll area. selectPage empties the area, restores its
 * size, marks the tab and then either loads a child layout or sends a request whose answer adds
 * the rows later. The guild id in the client logic decides which pages may open. The list answer
 * updates that id and enables the other tabs, which is why loading the layout starts on the list
 * page.
 */
#include "Client/Guild/GuildFrame.h"

#include <tinyxml.h>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ChatSingle.h"
#include "Client/CommonUI/FriendData.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/CreateGuild.h"
#include "Client/Guild/GuildCenter.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/Guild/GuildSetting.h"
#include "Client/Guild/GuildSingle.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/touch/Touch.h"

using engine::Node;
using engine::Point;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildFrame";
constexpr const char* kGuildService = "guildService.asmx";
// These three tables are indexed by page number minus one, so their order must follow the Page
// enum.
constexpr const char* kCaptionNames[GuildFrame::kPages] = {"labGuildOp1", "labGuildOp2", "labGuildOp3",
                                                           "labGuildOp4"};
constexpr const char* kTabNames[GuildFrame::kPages] = {"menuItemGuildOp1", "menuItemGuildOp2",
                                                       "menuItemGuildOp3", "menuItemGuildOp4"};
constexpr const char* kCaptionKeys[GuildFrame::kPages] = {"GuildOp1", "GuildOp2", "GuildOp3", "GuildOp4"};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

const Point GuildFrame::kCentrePosition(360, 220);
const Point GuildFrame::kSettingPosition(360, 340);
const Point GuildFrame::kCreatePosition(100, 150);
engine::WeakRef<GuildFrame> GuildFrame::s_ins;

GuildFrame* GuildFrame::create() {
    return engine::create<GuildFrame>();
}

GuildFrame* GuildFrame::Load() {
    // The loader has to be registered before the read, which needs it to build this class from the
    // layout.
    engine::registerClass<GuildFrame, engine::SpriteLoader>("GuildFrame");
    return engine::LayoutReader::read<GuildFrame>("Guild");
}

bool GuildFrame::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool GuildFrame::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTheme", m_lbbmTheme);
    // Each pass offers the caption and the tab of one page, so index 0 holds page 1.
    for (int i = 0; i < kPages; ++i) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, kCaptionNames[i], m_labGuildOp[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kTabNames[i], m_menuItemGuildOp[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCreateGuild", m_btnCreateGuild);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCreate", m_labCreate);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewGuild", m_scrollViewGuild);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGuildName", m_labGuildName);
    return false;
}

engine::Selector<engine::Ref*> GuildFrame::resolveMenuItemSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onGuildOp") return engine::selector(this, &GuildFrame::onGuildOp);
    return {};
}

engine::Selector<engine::Ref*> GuildFrame::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onCreateGuild") return engine::selector(this, &GuildFrame::onCreateGuild);
    return {};
}

void GuildFrame::onNodeLoaded(Node*, engine::NodeLoader*) {
    s_ins.reset(this);
    if (m_lbbmTheme) m_lbbmTheme->setString(uiText("GuildTitle"));
    for (int i = 0; i < kPages; ++i) {
        if (m_labGuildOp[i]) m_labGuildOp[i]->setString(uiText(kCaptionKeys[i]));
    }
    if (m_labCreate) m_labCreate->setString(uiText("CreateGuild"));
    if (m_labGuildName) m_labGuildName->setString("");
    if (m_scrollViewGuild) {
        // The layout's own content size is saved before the first page is chosen, because
        // selectPage restores it and fitRows later overwrites the view's copy.
        m_pageSize = m_scrollViewGuild->getContentSize();
        m_scrollViewGuild->setTouchPriority(kListPriority);
    }
    if (m_btnCreateGuild) m_btnCreateGuild->setTouchPriority(kCreatePriority);
    selectPage(kGuildList);
    // Indices 0 to 2 are pages 1 to 3; the list tab stays enabled. readMyGuild enables them again
    // once an answer names a guild.
    for (int i = 0; i < kGuildList - 1; ++i) {
        if (m_menuItemGuildOp[i]) m_menuItemGuildOp[i]->setEnabled(false);
    }
}

// While shown the window takes every touch nothing nearer claimed.
bool GuildFrame::onTouchBegan(engine::Touch*) {
    return isVisibleInTree();
}

// The touch is converted into the space of the scroll view and not of its container, so the result
// does not depend on how far the list is scrolled.
bool GuildFrame::checkInScrollView(engine::Touch* touch) {
    if (!m_scrollViewGuild) return false;
    const engine::Size& view = m_scrollViewGuild->getViewSize();
    return engine::Rect(0, 0, view.width, view.height)
        .containsPoint(m_scrollViewGuild->convertTouchToNodeSpace(touch));
}

// ---- Pages ----

void GuildFrame::onGuildOp(engine::Ref* sender) {
    // The page number is the tab's tag from the layout; a tag outside 1 to 4 is refused by
    // selectPage.
    if (auto* item = dynamic_cast<Node*>(sender)) selectPage(item->getTag());
}

void GuildFrame::clearUpPage() {
    for (int i = 0; i < kPages; ++i) {
        if (m_labGuildOp[i]) m_labGuildOp[i]->setOpacity(kDimmedCaption);
        if (m_menuItemGuildOp[i]) m_menuItemGuildOp[i]->unselected();
    }
    if (m_scrollViewGuild && m_scrollViewGuild->getContainer())
        m_scrollViewGuild->getContainer()->removeAllChildrenWithCleanup(true);
}

// All refusals come before anything is cleared, so a page that may not open leaves the current one
// as it was. Choosing the current page again is allowed and reloads it.
void GuildFrame::selectPage(int page) {
    if (page < kMembers || page > kGuildList) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    if (page != kGuildList && logic->getGuildId() == -1) return;
    // Keeps the window alive to the end of this method, whatever the removal of the old page's
    // nodes releases.
    engine::RefPtr<GuildFrame> keep(this);
    clearUpPage();
    // An earlier list may have stretched and scrolled the content. The centre and settings pages
    // use fixed positions, so they need the original size and a zero offset.
    if (m_scrollViewGuild) {
        m_scrollViewGuild->setContentSize(m_pageSize);
        m_scrollViewGuild->setContentOffset(Point(0, 0), false);
    }
    m_currentPage = page;
    showTab(page);
    Node* pageArea = m_scrollViewGuild ? m_scrollViewGuild->getContainer() : nullptr;
    switch (page) {
        case kMembers:
            // The answer brings the rows; until then the page area stays empty.
            refreshMenber();
            break;
        case kCentre:
            if (GuildCenter* centre = pageArea ? GuildCenter::Load(this) : nullptr) {
                centre->setPosition(kCentrePosition);
                pageArea->addChild(centre);
            }
            break;
        case kSettings:
            if (GuildSetting* settings = pageArea ? GuildSetting::Load(this) : nullptr) {
                settings->setPosition(kSettingPosition);
                pageArea->addChild(settings);
            }
            break;
        case kGuildList:
            refreshGuild();
            showCreateButton();
            break;
    }
}

// The page must be 1 to 4, as selectPage has checked, since it is used as an index without a
// further test.
void GuildFrame::showTab(int page) {
    if (m_labGuildOp[page - 1]) m_labGuildOp[page - 1]->setOpacity(kBrightCaption);
    if (m_menuItemGuildOp[page - 1]) m_menuItemGuildOp[page - 1]->selected();
}

void GuildFrame::showCreateButton() {
    std::shared_ptr<ClientLogic> logic = DC();
    // Missing client logic counts as having a guild, so the button is then hidden as well.
    const bool withoutGuild = logic && logic->getGuildId() == -1;
    if (m_btnCreateGuild) {
        m_btnCreateGuild->setEnabled(withoutGuild);
        m_btnCreateGuild->setVisible(withoutGuild);
    }
    if (m_labCreate) m_labCreate->setVisible(withoutGuild);
}

void GuildFrame::onCreateGuild(engine::Ref*) {
    CreateGuild* popup = CreateGuild::Load(this);
    if (!popup) return;
    popup->setPosition(kCreatePosition);
    // The popup becomes a child of the window and not of the page area, so clearing a page does
    // not remove it.
    addChild(popup);
}

// ---- Requests ----

void GuildFrame::refreshGuild() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The answer goes to getGuildListResult, which replaces the rows and also refreshes the
    // player's guild record.
    WebRequest(WebRequest::Host::Game, kGuildService, "getGuildList")
        .field("uid", logic->getUserId())
        .overlayOnRunningScene()
        .send(this, &GuildFrame::getGuildListResult);
    PopupSupport::playButtonSound();
}

// The answer only adds rows, so the page area must be emptied before this is called; selectPage
// and kickOffResult both do that.
void GuildFrame::refreshMenber() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "getGuildMember")
        .field("_guildId", logic->getGuildId())
        .overlayOnRunningScene()
        .send(this, &GuildFrame::getGuildMemberResult);
    PopupSupport::playButtonSound();
}

void GuildFrame::placeRow(Node* row, float y) {
    // A position places the anchor, so the anchor's offset is added. A row of 600 by 100 anchored
    // in its middle, with y 200, is set to (300, 250) and its lower left corner lands on (0, 200).
    row->setPosition(Point(0, y) + row->getAnchorPointInPoints());
}

void GuildFrame::fitRows(int rows, float rowHeight) {
    if (!m_scrollViewGuild) return;
    // The width is kept and the height follows the rows: 3 rows of 155 make 465, and no rows make
    // 0.
    m_scrollViewGuild->setContentSize(
        engine::Size(m_scrollViewGuild->getContentSize().width, rowHeight * static_cast<float>(rows)));
    // Must follow the resize, because the smallest offset depends on the new content height. Rows
    // are stacked upward, so the upper end shows the last one first.
    m_scrollViewGuild->setContentOffset(m_scrollViewGuild->minContainerOffset(), false);
}

void GuildFrame::getGuildListResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // Owns every element read below, so it has to outlive the loops and the call to readMyGuild.
    TiXmlDocument doc;
    const TiXmlElement* root = GuildDocument::nestedRoot(answer, doc);
    Node* pageArea = m_scrollViewGuild ? m_scrollViewGuild->getContainer() : nullptr;
    // An unreadable document leaves the rows shown before in place.
    if (!root || !pageArea) return;
    // A list asked again (after a guild was founded) replaces the rows
    // shown instead of piling new ones on them.
    pageArea->removeAllChildrenWithCleanup(true);
    // Counts only the rows really built, so one that fails to load leaves no gap and adds no
    // height.
    int rows = 0;
    const TiXmlElement* infos = root->FirstChildElement("GuildInfos");
    // Every child element of "GuildInfos" becomes a row, whatever its tag. Without "GuildInfos"
    // the list is empty, but "MyGuild" is still read.
    for (const TiXmlElement* info = infos ? infos->FirstChildElement() : nullptr; info;
         info = info->NextSiblingElement()) {
        GuildSingle* row = GuildSingle::Load();
        if (!row) continue;
        // The first three rows start at 20, 175 and 330.
        placeRow(row, kGuildRowHeight * static_cast<float>(rows) + kGuildRowOffset);
        row->setGuildInfo(
            GuildDocument::intAttribute(*info, "guildId"), GuildDocument::textAttribute(*info, "guildName"),
            GuildDocument::textAttribute(*info, "masterName"),
            GuildDocument::intAttribute(*info, "currentNumber"), GuildDocument::textAttribute(*info, "word"));
        pageArea->addChild(row);
        ++rows;
    }
    readMyGuild(root->FirstChildElement("MyGuild"));
    fitRows(rows, kGuildRowHeight);
}

// A "MyGuild" without a readable id leaves the record as it was; an id of
// -1 only clears the id.
void GuildFrame::readMyGuild(const TiXmlElement* myGuild) {
    std::shared_ptr<ClientLogic> logic = DC();
    int guildId = -1;
    if (!myGuild || !logic || !GuildDocument::intAttribute(*myGuild, "guildId", guildId)) return;
    logic->setGuildId(guildId);
    // Tabs enabled earlier stay enabled here, but selectPage still refuses their pages while the
    // stored id is -1.
    if (guildId == -1) return;
    logic->setGuildName(GuildDocument::textAttribute(*myGuild, "guildName"));
    logic->setGuildMasterUid(GuildDocument::textAttribute(*myGuild, "masterUid"));
    logic->setGuildNotice(GuildDocument::textAttribute(*myGuild, "guildNotice"));
    if (m_labGuildName) m_labGuildName->setString(logic->getGuildName());
    // The id is already stored at this point, so a tab enabled here also passes the check in
    // selectPage.
    for (int i = 0; i < kGuildList - 1; ++i) {
        if (m_menuItemGuildOp[i]) m_menuItemGuildOp[i]->setEnabled(true);
    }
}

void GuildFrame::getGuildMemberResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlDocument doc;
    const TiXmlElement* root = GuildDocument::nestedRoot(answer, doc);
    Node* pageArea = m_scrollViewGuild ? m_scrollViewGuild->getContainer() : nullptr;
    if (!root || !pageArea) return;
    int rows = 0;
    // Here the members are direct children of the root, with no enclosing element as in the guild
    // list.
    for (const TiXmlElement* member = root->FirstChildElement(); member;
         member = member->NextSiblingElement()) {
        ChatSingle* row = ChatSingle::Load();
        if (!row) continue;
        FriendData record;
        record.party = GuildDocument::intAttribute(*member, "party");
        record.lv = GuildDocument::intAttribute(*member, "lv");
        record.name = GuildDocument::textAttribute(*member, "name");
        record.lastLoginUTCTime = kMemberLastLogin;
        record.friendhood = 0;
        row->setChatSingle(nullptr, &record, nullptr);
        // The record filled above is given no uid, so the row receives it separately.
        row->setMemberUid(GuildDocument::textAttribute(*member, "uid"));
        placeRow(row, kMemberRowHeight * static_cast<float>(rows));
        pageArea->addChild(row);
        ++rows;
    }
    fitRows(rows, kMemberRowHeight);
}

void GuildFrame::kickOffResult(WebAnswer& answer) {
    TiXmlElement* root = answer.readable() ? answer.root() : nullptr;
    // Only an answer whose root has some content counts as a result; otherwise the member rows
    // stay as they are.
    if (!root || !root->FirstChild()) return;
    if (m_scrollViewGuild && m_scrollViewGuild->getContainer())
        m_scrollViewGuild->getContainer()->removeAllChildrenWithCleanup(true);
    // Asks the service again instead of removing one row, so the list shows the members it now
    // reports.
    refreshMenber();
}
