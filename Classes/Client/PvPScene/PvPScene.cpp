/*
 * Runs the PvP hub screen around three server requests: rankings, waiting rewards and the rules
 * notice. Loading the layout binds the labels and buttons, then onNodeLoaded fills the captions
 * and asks for the rankings; that reply fills the counters and both lists. The switch button's tag
 * is the one record of which list is shown, read by the tap handler and by the ranking reply.
 * Claimed rewards lower the waiting count locally, without asking for the rankings again. The
 * notice and glory popups are children of the screen, which keeps a reference to one of each.
 */
#include "Client/PvPScene/PvPScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/PvP.h"
#include "Client/PvPScene/PvPGlory.h"
#include "Client/PvPScene/PvPGlorySingle.h"
#include "Client/PvPScene/PvPGloryView.h"
#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPRankingView.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/PvPScene/PvPScene";
constexpr const char* kGameService = "velmora.asmx";
constexpr int kRankingDone = 1;
constexpr int kRewardsClaimed = 1;
constexpr int kNoRewardsLeft = 2;
enum RewardType { kItem = 3, kCard = 4, kDiamonds = 5 };

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

// A label the layout did not bind is skipped, so callers need no null check of their own.
template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

std::string userId() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getUserId() : std::string();
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// A reward of another class is neither applied nor shown.
bool appliesToPlayer(const Reward& reward) {
    // Class 0 fits every player, even while no role is loaded; any other value needs a local role
    // whose m_party equals it.
    if (reward.m_class == 0) return true;
    std::shared_ptr<Role> role = localRole();
    return role && role->m_party == reward.m_class;
}

// The entries of a nested ranking document into the list; a missing child
// leaves the list, one that does not parse too (logged).
void readList(const TiXmlElement* root, const char* name, std::vector<PvPItemData>& list) {
    // Checked apart from the parse below, so that an absent child stays silent and only an
    // unusable one is logged.
    if (!root->FirstChildElement(name)) return;
    TiXmlDocument nested;
    const TiXmlElement* rankings = WebAnswer::nested(root, name, nested);
    if (!rankings) {
        engine::log("PvPScene: \"%s\" is no ranking document", name);
        return;
    }
    // The parsed entries replace the old list whole; nothing is merged.
    list = PvPItemData::listOf(rankings);
}

}  // namespace

PvPScene* PvPScene::create() {
    return engine::create<PvPScene>();
}

PvPScene* PvPScene::Load() {
    // The names are registered before the read, which looks up node classes by them. The row
    // loader also serves later reads: the ranking view loads a row layout whenever its spare pool
    // is empty.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("PvPRanking", PvPSceneLoader::loader());
    library->registerNodeLoader("PvPRankingView", PvPRankingViewLoader::loader());
    library->registerNodeLoader("PvPRankingItm", PvPRankingItemLoader::loader());
    library->registerNodeLoader("PvPGloryView", PvPGloryViewLoader::loader());
    library->registerNodeLoader("PvPGlorySingle", PvPGlorySingleLoader::loader());
    return engine::LayoutReader::read<PvPScene>("PvPRanking");
}

engine::Scene* PvPScene::scene() {
    return screenScene(Load());
}

bool PvPScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    // Raised only once the base init has succeeded; onExit lowers it again.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Duel, true);
    return true;
}

void PvPScene::onEnter() {
    engine::Layer::onEnter();
    // Step 66 passes on 67 and step 78 passes on 79; at any other step, entering the screen leaves
    // the tutorial alone.
    switch (Tutorial::getTutorialStep()) {
        case kTutorialRankingStep:
            Tutorial::onSetTutorial(this, kTutorialRankingNext);
            break;
        case kTutorialDuelStep:
            Tutorial::onSetTutorial(this, kTutorialDuelNext);
            break;
        default:
            break;
    }
}

void PvPScene::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Duel, false);
    engine::Layer::onExit();
}

int PvPScene::getGlory() const {
    // The flag decides, not the value: a glory of 0 from the server is a real answer and must not
    // fall back to the role's own figure.
    if (m_gloryKnown) return m_gloryValue;
    std::shared_ptr<Role> role = localRole();
    return role ? role->m_glory : 0;
}

// ---- Lists ----

void PvPScene::setPvPScrollView(int list) {
    if (list != kRankingList && list != kTotalList) return;
    if (!m_view) return;
    std::vector<PvPItemData> entries = list == kRankingList ? m_rankings : m_totalRankings;
    int height = 0;
    // The view reports the new height through the reference, and the scroll view's content size
    // below has to follow it.
    m_view->setPvPRankingView(height, list, entries);
    if (!m_scrollViewPvP) return;
    m_scrollViewPvP->setContentSize(
        engine::Size(m_scrollViewPvP->getContentSize().width, static_cast<float>(height)));
    // Read after the content size is set, because the lowest offset depends on the height. At that
    // offset the top of the list is in view, where the first row stands.
    m_scrollViewPvP->setContentOffset(engine::Point(0, m_scrollViewPvP->minContainerOffset().y));
}

void PvPScene::onSwitchRanking(engine::Ref*) {
    playSound(kButtonSound);
    if (!m_btnSwitchRanking) return;
    // The tag names the list now shown. Tag and caption change together, and a tag other than 1 or
    // 2 returns before anything is redrawn.
    int tag = m_btnSwitchRanking->getTag();
    if (tag == kRankingList) {
        m_btnSwitchRanking->setTag(kTotalList);
        setText(m_lbbmSwitchRanking, uiText("PvPRankingSwitch2"));
    } else if (tag == kTotalList) {
        m_btnSwitchRanking->setTag(kRankingList);
        setText(m_lbbmSwitchRanking, uiText("PvPRankingSwitch1"));
    } else {
        return;
    }
    setPvPScrollView(m_btnSwitchRanking->getTag());
}

void PvPScene::ReSetRewardNum() {
    setText(m_rewardNum_LBBM, std::to_string(m_rewardNum));
}

void PvPScene::SetChallengeTime(int count) {
    m_challengeTime = count;
    setText(m_challengeTime_LBBM, std::to_string(count));
}

// ---- Ranking ----

void PvPScene::getPvPRankings() {
    WebRequest(WebRequest::Host::Game, kGameService, "GetPvPRankings")
        .field("uid", userId())
        .overlay(this)
        .send(this, &PvPScene::getPvPRankingsResult);
}

void PvPScene::getPvPRankingsResult(WebAnswer& answer) {
    // An unreadable reply keeps the old counters and lists and creates no notice popup;
    // GetPvPNoticeResult makes up for that when the player asks for the notice.
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const TiXmlElement* result = root->FirstChildElement("result");
    if (result && WebAnswer::number(result) == kRankingDone) {
        m_rewardNum = WebAnswer::childInt(root, "rewardNum");
        ReSetRewardNum();
        m_gloryValue = WebAnswer::childInt(root, "glory");
        // From here on getGlory answers with the server's figure instead of the role's.
        m_gloryKnown = true;
        SetChallengeTime(WebAnswer::childInt(root, "offLinePvP"));
        setText(m_gloryNum_LBBM, std::to_string(m_gloryValue));
        readList(root, "rankings", m_rankings);
        readList(root, "totalRankings", m_totalRankings);
        // Both lists are read before this, so whichever one the tag names is drawn from the new
        // entries.
        if (m_btnSwitchRanking) setPvPScrollView(m_btnSwitchRanking->getTag());
    }
    // Runs for a readable reply with any result, not just a successful one.
    createNotice();
}

void PvPScene::createNotice() {
    // The earlier popup has to come off before m_notice is overwritten, or it would stay on the
    // screen as a second one. The parent check skips a popup that has already been taken off.
    if (m_notice && m_notice->getParent() == this) m_notice->removeFromParentAndCleanup(true);
    m_notice = OperationNotice::Load();
    if (!m_notice) return;
    const engine::Size& size = getContentSize();
    // Centred, then moved 100 to the left: a 960 x 640 screen gives (380, 320).
    m_notice->setPosition(size.width * 0.5f - kNoticeLeftShift, size.height * 0.5f);
    addChild(m_notice.get());
    // The popup starts closed; GetPvPNoticeResult opens it once there is text to show.
    m_notice->setNoticeClose(true);
}

// ---- Rewards ----

void PvPScene::onGetReward(engine::Ref*) {
    playSound(kButtonSound);
    // With nothing waiting the tap makes its sound but sends no request.
    if (m_rewardNum < 1) return;
    WebRequest(WebRequest::Host::Game, kGameService, "GetPvPRankingReward")
        .field("uid", userId())
        .overlay(this)
        .send(this, &PvPScene::GetPvPRankingRewardResult);
}

void PvPScene::GetPvPRankingRewardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const TiXmlElement* result = root->FirstChildElement("result");
    // A reply without a result changes no count; the label is just written again from the stored
    // one.
    if (!result) {
        ReSetRewardNum();
        return;
    }
    switch (WebAnswer::number(result)) {
        case kRewardsClaimed:
            if (WebAnswer::hasText(root->FirstChildElement("reward")))
                applyRewards(WebAnswer::childText(root, "reward"));
            // Must follow applyRewards, which lowers the count this label shows. If the reply
            // carried no reward text, the count is unchanged.
            ReSetRewardNum();
            break;
        case kNoRewardsLeft:
            // The server's answer overrides the local count, so the next tap stops at the check in
            // onGetReward.
            m_rewardNum = 0;
            ReSetRewardNum();
            break;
        default:
            // Any other result shows the error message and leaves the count and its label as they
            // were, so the player can try again.
            MessageBox2::onSetMessage(uiText("TaskDoneError-1"), this, true, "", nullptr);
            break;
    }
}

void PvPScene::applyRewards(const std::string& document) {
    // Owns the elements the loop walks, so it has to outlive the loop.
    TiXmlDocument parsed;
    std::string error;
    // Text that does not parse, or has no root element, returns early and leaves the waiting count
    // untouched.
    if (!WebAnswer::parse(document, parsed, error) || !parsed.RootElement()) {
        engine::log("PvPScene: the rewards are no document: %s", error.c_str());
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    int received = 0;
    for (const TiXmlElement* e = parsed.RootElement()->FirstChildElement("reward"); e;
         e = e->NextSiblingElement("reward")) {
        // Counted before the class check, so a reward for another class still uses up a waiting
        // one. With three waiting and two received, one of them for another class, one popup is
        // asked for and one reward stays waiting.
        ++received;
        auto reward = std::make_shared<Reward>();
        reward->fromLocalXml(e);
        if (!appliesToPlayer(*reward)) continue;
        if (logic) logic->getRewardUpdate(reward);
        switch (reward->m_type) {
            case kItem:
                RewardItem::onSetRewardItem(this, reward, true);
                break;
            case kCard:
                RewardItem::onSetRewardCard(this, reward, true);
                break;
            case kDiamonds:
                RewardItem::onSetRewardDiamond(this, reward, true);
                break;
            // A type not listed here has already gone to the client logic and been counted; it
            // just opens no popup.
            default:
                break;
        }
    }
    // More rewards than were waiting leave none, never a negative count.
    m_rewardNum = std::max(0, m_rewardNum - received);
}

// ---- Notice ----

void PvPScene::onInfo(engine::Ref*) {
    WebRequest(WebRequest::Host::Game, kGameService, "GetPvPNotice")
        .overlay(this)
        .send(this, &PvPScene::GetPvPNoticeResult);
}

void PvPScene::GetPvPNoticeResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // The ranking request failed: the popup is made as its reply makes it.
    if (!m_notice) createNotice();
    if (!m_notice) return;
    // The text goes in before the popup opens. The title reuses the text of the info button's
    // caption.
    m_notice->SetNotice(answer.document(), uiText("PvPRanking4"));
    m_notice->setNoticeClose(false);
    // 30 puts the popup in front of the sculpture at 12 and the searching caption at 13.
    m_notice->setZOrder(kNoticeZ);
}

// ---- Buttons ----

void PvPScene::onClose(engine::Ref*) {
    playSound(kButtonSound);
    // Returns to the scene beneath, which relies on this screen having been pushed, as scene()
    // intends.
    engine::Director::getInstance()->popScene();
}

void PvPScene::onSearching(engine::Ref*) {
    PvP::onSetPvP(this, true);
}

void PvPScene::onShowGlory(engine::Ref*) {
    PvPGlory* popup = PvPGlory::Load();
    if (!popup) return;
    addChild(popup);
    popup->setScrollViewGlory();
    popup->setPosition(kGloryX, kGloryY);
    // m_glory still refers to the earlier popup here, so it has to be removed before the reset
    // below. As a failed load returns further up, the earlier popup then stays open.
    if (PvPGlory* earlier = m_glory.get(); earlier && earlier->getParent())
        earlier->removeFromParentAndCleanup(true);
    m_glory.reset(popup);
}

void PvPScene::releaseGlory(PvPGlory* popup) {
    // The comparison keeps a replaced popup that reports its closing late from clearing the
    // reference to its successor.
    if (m_glory.get() == popup) m_glory.reset();
}

// ---- Layout ----

engine::LabelBMFont* PvPScene::getCaption(const std::string& member) const {
    // Holds the captions whose text is set once. The switch caption is absent because its text
    // changes, and it has its own getter. An unknown name and an unbound label both give null.
    const std::pair<const char*, engine::LabelBMFont*> captions[] = {
        {"labBMPvPRanking1", m_labBMPvPRanking1.get()}, {"lbbmTitle", m_lbbmTitle.get()},
        {"lbbmShowGlory", m_lbbmShowGlory.get()},       {"lbbmOnInfo", m_lbbmOnInfo.get()},
        {"lbbmOnGetReward", m_lbbmOnGetReward.get()},   {"lbbmGlory", m_lbbmGlory.get()},
        {"lbbmOnSearching", m_lbbmOnSearching.get()},
    };
    for (const auto& [name, label] : captions)
        if (member == name) return label;
    return nullptr;
}

bool PvPScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // The quoted names have to match those in the layout exactly. A member that finds no match
    // stays null, which is why the code here tests labels and buttons before using them.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gloryNum_LBBM", m_gloryNum_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardNum_LBBM", m_rewardNum_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "challengeTime_LBBM", m_challengeTime_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMPvPRanking1", m_labBMPvPRanking1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmShowGlory", m_lbbmShowGlory);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmOnInfo", m_lbbmOnInfo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmOnGetReward", m_lbbmOnGetReward);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmGlory", m_lbbmGlory);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmOnSearching", m_lbbmOnSearching);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSwitchRanking", m_lbbmSwitchRanking);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSwitchRanking", m_btnSwitchRanking);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSculpture", m_sprSculpture);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewPvP", m_scrollViewPvP);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSearching", m_btnSearching);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGetReward", m_btnGetReward);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnInfo", m_btnInfo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnShowGlory", m_btnShowGlory);
    return false;
}

engine::Selector<engine::Ref*> PvPScene::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    struct Handler {
        const char* name;
        void (PvPScene::*method)(engine::Ref*);
    };
    // Built once, on the first call. A new button handler needs a row here under the name the
    // layout uses; a name not in the table gets an empty selector.
    static const Handler kHandlers[] = {
        {"onClose", &PvPScene::onClose},         {"onSearching", &PvPScene::onSearching},
        {"onGetReward", &PvPScene::onGetReward}, {"onInfo", &PvPScene::onInfo},
        {"onShowGlory", &PvPScene::onShowGlory}, {"onSwitchRanking", &PvPScene::onSwitchRanking},
    };
    for (const Handler& handler : kHandlers) {
        if (selectorName == handler.name) return engine::selector(this, handler.method);
    }
    return {};
}

void PvPScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The switch caption starts with the text for list 1, the same one onSwitchRanking sets along
    // with tag 1. The button's tag is not set here, so the layout has to supply a matching 1.
    const std::pair<engine::LabelBMFont*, const char*> captions[] = {
        {m_labBMPvPRanking1.get(), "PvPRanking1"}, {m_lbbmTitle.get(), "PvPRanking2"},
        {m_lbbmShowGlory.get(), "PvPRanking3"},    {m_lbbmOnInfo.get(), "PvPRanking4"},
        {m_lbbmOnGetReward.get(), "PvPRanking5"},  {m_lbbmGlory.get(), "PvPRanking6"},
        {m_lbbmOnSearching.get(), "PvPRanking7"},  {m_lbbmSwitchRanking.get(), "PvPRankingSwitch1"},
    };
    for (const auto& [label, key] : captions) {
        if (label) label->setString(uiText(key));
    }
    // Stand until the ranking reply brings the real numbers.
    setText(m_gloryNum_LBBM, "0");
    setText(m_rewardNum_LBBM, "0");
    if (m_sprSculpture) m_sprSculpture->setZOrder(kSculptureZ);
    if (m_lbbmOnSearching) m_lbbmOnSearching->setZOrder(kSearchingCaptionZ);
    // The cast gives null when the container is of another class; setPvPScrollView then returns
    // without drawing.
    if (m_scrollViewPvP) m_view = dynamic_cast<PvPRankingView*>(m_scrollViewPvP->getContainer());
    // Sent last, when the labels and m_view that the reply fills are in place.
    getPvPRankings();
}
