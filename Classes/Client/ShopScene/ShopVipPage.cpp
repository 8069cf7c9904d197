/*
 * Drives the VIP page from loading the layout to browsing the levels. Load registers the classes
 * before the layout is read; once the nodes are bound, onNodeLoaded fills in the balances and asks
 * the server for the record. The answer raises the shared s_vipRecord and runs updateVip, which
 * draws rank and bar, picks the level to show and hands over to updateVipPage for its panel. The
 * arrows move only m_shownLevel and redraw that panel, so rank and bar stay as the last answer
 * left them.
 */
#include "Client/ShopScene/ShopVipPage.h"

#include <tinyxml.h>

#include <cctype>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopVipItem.h"
#include "Client/ShopScene/ShopVipView.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/ShopScene/ShopVipPage";

// Whether the text starts with a decimal number, as the record's answer must.
bool isNumber(const std::string& text) {
    // Blanks and one sign are skipped and a single digit is enough: " -12x" passes, while "", "+"
    // and "x1" fail.
    size_t at = text.find_first_not_of(" \t\r\n");
    if (at != std::string::npos && (text[at] == '-' || text[at] == '+')) ++at;
    // For blank text the position is npos, which is no smaller than the size, so the text is not
    // indexed. The cast is needed because isdigit is undefined for negative char values.
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

// A label the layout did not bind is null and is passed over, so callers need no check of their
// own.
void showText(engine::LabelTTF* label, const std::string& text) {
    if (label) label->setString(text);
}

void showText(engine::LabelBMFont* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

// Static, so a page opened later starts from the last known record instead of 0.
int ShopVipPage::s_vipRecord = 0;

ShopVipPage* ShopVipPage::create() {
    return engine::create<ShopVipPage>();
}

ShopVipPage* ShopVipPage::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // The reader looks up class names while it builds the tree, so all three loaders must be
    // registered before the read below.
    library->registerNodeLoader("ShopVip", ShopVipPageLoader::loader());
    library->registerNodeLoader("ShopVipView", ShopVipViewLoader::loader());
    library->registerNodeLoader("ShopVipItem", ShopVipItemLoader::loader());
    return engine::LayoutReader::read<ShopVipPage>("ShopVip");
}

engine::Scene* ShopVipPage::scene() {
    return screenScene(Load());
}

// The bar is made before the request so that updateVip finds it when the answer comes. Until then
// m_shownLevel is 0: onLeft does nothing and onRight opens level 1.
void ShopVipPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    showText(m_lbbmTitle.get(), GameRes::resGetUIMessage("ShopVip1", true));
    createBar();
    showBalances();
    requestVipRecord();
    setKeypadEnabled(true);
}

void ShopVipPage::createBar() {
    engine::Sprite* fill = engine::Sprite::create();
    PopupSupport::showFrame(fill, kBarFrame);
    m_bar = engine::ProgressTimer::create(fill);
    m_bar->setType(engine::ProgressTimerType::Bar);
    m_bar->setAnchorPoint(engine::Point(0, 0));
    // Only the width follows the percentage; with the midpoint's x at 0 the bar grows from its
    // left edge to the right.
    m_bar->setBarChangeRate(engine::Point(1, 0));
    m_bar->setMidpoint(engine::Point(0, 0.5f));
    if (m_shopVipLevel) m_shopVipLevel->addChild(m_bar.get());
}

void ShopVipPage::showBalances() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a local role the labels keep the text they had.
    if (!role) return;
    showText(m_labEnergy.get(), std::to_string(role->m_enegy));
    showText(m_labGold.get(), std::to_string(role->m_money));
    showText(m_labDiamond.get(), std::to_string(role->m_diamond));
}

void ShopVipPage::requestVipRecord() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "getVipRecord")
        .field("uid", logic ? logic->getUserId() : std::string())
        .overlay(this)
        .send(this, &ShopVipPage::getVipRecordResult);
}

// A failed answer closes the overlay as failed (its box) and leaves the
// record and the display as they were.
void ShopVipPage::getVipRecordResult(WebAnswer& answer) {
    if (!answer.readable()) {
        engine::log("getVipRecord failed");
        return;
    }
    // Done before the text is checked, so an answer without a number still closes the overlay and
    // redraws with the old record.
    answer.closeOverlay(true);
    std::string text = answer.rootText();
    if (!isNumber(text)) {
        engine::log("getVipRecord answered no number: %s", text.c_str());
    } else if (int record = answer.rootInt(); record > s_vipRecord) {
        // Only a higher number is taken: with 300 held, an answer of 250 changes nothing and 450
        // is stored.
        s_vipRecord = record;
    }
    updateVip();
}

void ShopVipPage::updateVip() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The rank is worked out from the record on each call and not stored, so it cannot drift from
    // s_vipRecord.
    int rank = logic->getVipRank(s_vipRecord);
    PopupSupport::showFrame(m_sprVipRank.get(), "n_shuzi_" + std::to_string(rank) + ".png");
    const TiXmlElement* next = GameRes::resFindVip(rank + 1);
    // The panel aims at the level after the rank: rank 2 shows level 3. When no such row exists,
    // the rank's own row is shown instead.
    const TiXmlElement* row = next ? next : GameRes::resFindVip(rank);
    if (!row) return;
    m_shownLevel = next ? rank + 1 : rank;
    // A missing "unlocknum" counts as 0 and so gives a full bar. Otherwise 150 of 600 gives 25;
    // both values are cast to float first, as integer division would give 0.
    int need = xml::intOr(row, "unlocknum", 0);
    // A level that needs nothing is reached: the bar is full.
    float percentage =
        need < 1 ? 100.0f : static_cast<float>(s_vipRecord) / static_cast<float>(need) * 100.0f;
    if (m_bar) m_bar->setPercentage(percentage);
    if (m_shopVipLevel) m_shopVipLevel->setVisible(true);
    showText(m_shopVipLevelValue.get(), std::to_string(s_vipRecord) + "/" + std::to_string(need));
    updateVipPage();
}

void ShopVipPage::updateVipPage() {
    // Reads the row again by m_shownLevel, since the arrows come here without passing through
    // updateVip.
    const TiXmlElement* row = GameRes::resFindVip(m_shownLevel);
    if (!row) return;
    int need = xml::intOr(row, "unlocknum", 0);
    showText(m_lbbmVip.get(), "VIP:" + std::to_string(xml::intOr(row, "id", 0)));
    showText(m_lbbmNeed.get(), std::to_string(need));
    showText(m_labDetails1.get(), xml::textOr(row, "details1"));
    showText(m_labDetails2.get(), xml::textOr(row, "details2"));
    showText(m_labDetails3.get(), xml::textOr(row, "details3"));
    // Compares with the player's record, not the rank, so browsing back to a level already reached
    // shows the mark: 600 points against a need of 300.
    if (m_sprDone) m_sprDone->setVisible(s_vipRecord >= need);
}

engine::LabelTTF* ShopVipPage::getDetails(int index) const {
    switch (index) {
        case 1:
            return m_labDetails1.get();
        case 2:
            return m_labDetails2.get();
        case 3:
            return m_labDetails3.get();
        default:
            return nullptr;
    }
}

void ShopVipPage::onClose(engine::Ref*) {
    PopupSupport::playButtonSound();
    engine::Director::getInstance()->popScene();
}

void ShopVipPage::onLeft(engine::Ref*) {
    PopupSupport::playButtonSound();
    // Also covers the 0 held before the first answer.
    if (m_shownLevel <= kFirstLevel) return;
    --m_shownLevel;
    updateVipPage();
}

void ShopVipPage::onRight(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (m_shownLevel >= kLastLevel) return;
    ++m_shownLevel;
    updateVipPage();
}

void ShopVipPage::keyBackClicked() {
    // The back key goes to the exit box and, unlike onClose, does not pop the scene here.
    ExitBox::onSetExit(this, true);
}

// The strings are the layout's own names and must match it exactly; a name not listed here ends in
// false.
bool ShopVipPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEnergy", m_labEnergy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprVipRank", m_sprVipRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopVipLevel", m_shopVipLevel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopVipLevelValue", m_shopVipLevelValue);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmVip", m_lbbmVip);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmNeed", m_lbbmNeed);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDetails1", m_labDetails1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDetails2", m_labDetails2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDetails3", m_labDetails3);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprDone", m_sprDone);
    return false;
}

// A name not listed gives an empty selector.
engine::Selector<engine::Ref*> ShopVipPage::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &ShopVipPage::onClose);
    if (selectorName == "onLeft") return engine::selector(this, &ShopVipPage::onLeft);
    if (selectorName == "onRight") return engine::selector(this, &ShopVipPage::onRight);
    return {};
}
