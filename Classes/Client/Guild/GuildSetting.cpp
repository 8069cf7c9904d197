/*
 * Runs the settings page of the guild window: its buttons open question boxes, the OK actions send
 * web requests, and the answers change the client's guild data or the window. Typed text isn't
 * passed along this path; it stays in MessageBox3, where both the sender and the notice's answer
 * handler read it until a reset clears it. Leaving the guild and listing join requests both
 * replace this page inside the window, so their handlers hold a reference to the page while they
 * run.
 */
#include "Client/Guild/GuildSetting.h"

#include <tinyxml.h>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ChatSingle.h"
#include "Client/CommonUI/Invitation.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildSetting";
constexpr const char* kGuildService = "guildService.asmx";
// The class portrait every join request shows.
constexpr int kRequesterParty = 1;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A label the layout did not bind is skipped, so a missing one costs its text and nothing more.
void setText(const engine::RefPtr<engine::LabelBMFont>& label, const std::string& text) {
    if (label) label->setString(text);
}

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

}  // namespace

GuildSetting* GuildSetting::create() {
    return engine::create<GuildSetting>();
}

GuildSetting* GuildSetting::Load(GuildFrame* frame) {
    engine::registerClass<GuildSetting, engine::SpriteLoader>("GuildSetting");
    GuildSetting* page = engine::LayoutReader::read<GuildSetting>("GuildSetting");
    // The window is held weakly, so the page doesn't keep it alive, and each answer that needs it
    // has to check that it is still there.
    if (page) page->m_frame.reset(frame);
    return page;
}

bool GuildSetting::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlNTitle", m_bmlNTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlETitle", m_bmlETitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlExit", m_bmlExit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlGuildInfo", m_bmlGuildInfo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlGuildBoard", m_bmlGuildBoard);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlJoinRequest", m_bmlJoinRequest);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnExit", m_btnExit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnJoinRequest", m_btnJoinRequest);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGuildInfo", m_btnGuildInfo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGuildBoard", m_btnGuildBoard);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "eNode", m_eNode);
    return false;
}

engine::Selector<engine::Ref*> GuildSetting::resolveControlSelector(engine::Ref*,
                                                                    const std::string& selectorName) {
    if (selectorName == "onExitGuild") return engine::selector(this, &GuildSetting::onExitGuild);
    if (selectorName == "onJoinView") return engine::selector(this, &GuildSetting::onJoinView);
    if (selectorName == "onSetNotice") return engine::selector(this, &GuildSetting::onSetNotice);
    if (selectorName == "onSetGuildInfo") return engine::selector(this, &GuildSetting::onSetGuildInfo);
    return {};
}

void GuildSetting::onNodeLoaded(Node*, engine::NodeLoader*) {
    setText(m_bmlNTitle, uiText("GuildNOp"));
    setText(m_bmlETitle, uiText("GuildMOp"));
    setText(m_bmlExit, uiText("exitGuild"));
    setText(m_bmlGuildInfo, uiText("setGuildInfo"));
    setText(m_bmlGuildBoard, uiText("setNotice"));
    setText(m_bmlJoinRequest, uiText("joinGuildView"));
    // The loop goes over the addresses of the members, which avoids copying the references;
    // unbound buttons are skipped.
    for (const auto* button : {&m_btnExit, &m_btnJoinRequest, &m_btnGuildInfo, &m_btnGuildBoard}) {
        if (*button) (*button)->setTouchPriority(kControlPriority);
    }
    std::shared_ptr<ClientLogic> logic = DC();
    // Decided once, at load: the master's controls stay hidden without client logic, and a later
    // change of master shows only when the page is loaded again.
    if (m_eNode) m_eNode->setVisible(logic && logic->getUserId() == logic->getGuildMasterUid());
}

// ---- The buttons ----

void GuildSetting::askWithEntry(const char* key, void (GuildSetting::*action)()) {
    MessageBox3::onSetMessage(uiText(key), runningScene(), true, engine::CallFunc::create(this, action), "",
                              true);
}

void GuildSetting::onSetGuildInfo(engine::Ref*) {
    askWithEntry("inputGuildInfo", &GuildSetting::onSetGuildInfoResult);
}

void GuildSetting::onSetNotice(engine::Ref*) {
    // The same text key labels the button and serves as the question.
    askWithEntry("setNotice", &GuildSetting::onSetNoticeResult);
}

void GuildSetting::onExitGuild(engine::Ref*) {
    MessageBox3::onSetMessage(uiText("exitGuildCheck"), runningScene(), true,
                              engine::CallFunc::create(this, &GuildSetting::onExitCheck), "", false);
}

void GuildSetting::onJoinView(engine::Ref*) {
    refreshJoinRequest();
}

// ---- Requests ----

void GuildSetting::sendEntered(const char* method, void (GuildSetting::*handler)(WebAnswer&)) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, method)
        .field("uid", logic->getUserId())
        .field("info", MessageBox3::getEnteredText())
        .overlayOnRunningScene()
        .send(this, handler);
    PopupSupport::playButtonSound();
}

void GuildSetting::onSetGuildInfoResult() {
    sendEntered("updateGuildInfo", &GuildSetting::onSetGuildInfoRemoteResult);
}

void GuildSetting::onSetNoticeResult() {
    sendEntered("updateGuildNotice", &GuildSetting::onSetNoticeRemoteResult);
}

void GuildSetting::onExitCheck() {
    // Reached only through OK of the exit question; without client logic there is no user id to
    // send and nothing happens, not even the sound.
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // Sent without a busy overlay: a failure only logs.
    WebRequest(WebRequest::Host::Game, kGuildService, "leaveGuild")
        .field("uid", logic->getUserId())
        .send(this, &GuildSetting::onLeaveGuildResult);
    PopupSupport::playButtonSound();
}

// Only sends the request; the page stays as it is until refreshJoinResult gets a readable answer.
void GuildSetting::refreshJoinRequest() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "getGuildRequest")
        .field("uid", logic->getUserId())
        .field("guildId", logic->getGuildId())
        .overlayOnRunningScene()
        .send(this, &GuildSetting::refreshJoinResult);
    PopupSupport::playButtonSound();
}

// ---- Answers ----

// Both answers clear the entered text once it was answered at all.
void GuildSetting::onSetGuildInfoRemoteResult(WebAnswer& answer) {
    // An unreadable or empty answer returns before the reset, so the typed text is kept.
    if (!answer.readable() || !answer.hasRootText()) return;
    int result = 0;
    // Any result but 0 counts as a failure here, whereas the notice handler reports failure only
    // for 1. When no result can be read, no message appears but the text is still cleared.
    if (GuildDocument::result(answer, result)) WebAnswer::showMessage(result == 0 ? "SetOk" : "SetFail");
    MessageBox3::reset();
}

void GuildSetting::onSetNoticeRemoteResult(WebAnswer& answer) {
    if (!answer.readable() || !answer.hasRootText()) return;
    // Starts at a value that matches neither branch; known guards both as well.
    int result = -1;
    const bool known = GuildDocument::result(answer, result);
    std::shared_ptr<ClientLogic> logic = DC();
    if (known && result == 0 && logic) {
        // The notice is copied from the entry, not from the answer, so this must run before the
        // reset below empties it.
        logic->setGuildNotice(MessageBox3::getEnteredText());
        WebAnswer::showMessage("SetOk");
    } else if (known && result == 1) {
        WebAnswer::showMessage("SetFail");
    }
    MessageBox3::reset();
}

void GuildSetting::onLeaveGuildResult(WebAnswer& answer) {
    // A failure is logged without returning; the check below decides whether there is a result to
    // act on.
    if (answer.failed()) engine::log("leaveGuild failed");
    int result = 0;
    if (!answer.readable() || !GuildDocument::result(answer, result)) return;
    // Switching the window to another page can remove this one, so the reference keeps it alive
    // until the handler ends.
    engine::RefPtr<GuildSetting> keep(this);
    std::shared_ptr<ClientLogic> logic = DC();
    if (result == 0 && logic) {
        // -1 is the value for having no guild. It is set before the guild list opens, since
        // GuildSingle lets a tap ask to join only when it finds -1.
        logic->setGuildId(-1);
        if (GuildFrame* frame = m_frame.get()) {
            frame->selectPage(GuildFrame::kGuildList);
        } else {
            engine::log("leaveGuild answered without a guild window");
        }
    } else if (result == 1) {
        WebAnswer::showMessage("exitGuildError1");
    } else if (result == 2) {
        WebAnswer::showMessage("exitGuildError2");
    }
}

void GuildSetting::refreshJoinResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // This page is itself a child of the area emptied below, so without the reference it could be
    // destroyed in the middle of the handler.
    engine::RefPtr<GuildSetting> keep(this);
    GuildFrame* frame = m_frame.get();
    engine::ScrollView* list = frame ? frame->getScrollViewGuild() : nullptr;
    Node* pageArea = list ? list->getContainer() : nullptr;
    // Covers a closed window, a missing list and a missing container in one check, before anything
    // is removed.
    if (!pageArea) {
        engine::log("getGuildRequest answered without a guild window");
        return;
    }
    // The settings page goes with the rest.
    pageArea->removeAllChildrenWithCleanup(true);
    // The document owns the elements walked below, so it must outlive the loop.
    TiXmlDocument doc;
    const TiXmlElement* root = GuildDocument::nestedRoot(answer, doc);
    // By now the area is already empty, so an answer without a root leaves it blank.
    if (!root) return;
    int rows = 0;
    // Every child element is taken as a request, whatever its tag name.
    for (const TiXmlElement* request = root->FirstChildElement(); request;
         request = request->NextSiblingElement()) {
        ChatSingle* row = ChatSingle::Load();
        // A row that fails to load isn't counted, so the next one takes its place and no gap
        // appears.
        if (!row) continue;
        Invitation record;
        record.party = kRequesterParty;
        record.lv = GuildDocument::intAttribute(*request, "requesterLv");
        record.name = GuildDocument::textAttribute(*request, "requesterName");
        record.kind = Invitation::kGuild;
        record.requestId = GuildDocument::intAttribute(*request, "requestId");
        row->setChatSingle(nullptr, nullptr, &record);
        // Rows are 155 apart after an offset of 20: the first gets 20, the second 175, the third
        // 330.
        GuildFrame::placeRow(row, kRequestRowHeight * static_cast<float>(rows) + kRequestRowOffset);
        pageArea->addChild(row);
        ++rows;
    }
    // The height follows the rows really added: three make 465, none makes 0. The width is kept.
    list->setContentSize(
        engine::Size(list->getContentSize().width, kRequestRowHeight * static_cast<float>(rows)));
    // The minimum offset depends on the content size, so this has to follow the resize; false
    // makes the list jump there without animation.
    list->setContentOffset(list->minContainerOffset(), false);
}
