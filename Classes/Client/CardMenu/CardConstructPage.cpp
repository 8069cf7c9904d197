/*
 * Runs the fragment building screen: it shows one rank tab at a time, sends a build request to the
 * game server and applies the answer. Load registers the node classes before the layout is read,
 * and onNodeLoaded sets the first tab and fills the list. A row's button comes in through
 * onCardConstruct and the answer through onCardConstructResult, which ends a successful build by
 * refreshing rows and money with updateConstruct. m_rankTab decides which rows are built, and
 * m_requestOut lets just one request be under way.
 */
#include "Client/CardMenu/CardConstructPage.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardConstructItem.h"
#include "Client/CardMenu/CardConstructView.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/layout/SpriteLoader.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardConstructPage";
constexpr int kDone = 1;
// Reward types the answer may list; these three have their own RewardItem call in
// onCardConstructResult, and other types are passed over.
constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kDiamondReward = 5;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

}  // namespace

CardConstructPage* CardConstructPage::create() {
    return engine::create<CardConstructPage>();
}

CardConstructPage::~CardConstructPage() = default;

// Registration has to come before the read, which looks the layout's classes up by name. CardInfo
// is registered here too because onNodeLoaded loads it.
CardConstructPage* CardConstructPage::Load() {
    engine::registerClass<CardConstructPage, engine::LayerLoader>("CardConstruct");
    engine::registerClass<CardConstructView, engine::LayerLoader>("CardConstructView");
    engine::registerClass<CardConstructItem, engine::SpriteLoader>("CardConstructItem");
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("CardInfo", CardInfoLoader::loader());
    return engine::LayoutReader::read<CardConstructPage>("CardConstruct");
}

// The owner is set after the layout is read, so onNodeLoaded must not rely on it.
engine::Scene* CardConstructPage::scene(CardMenuScene* owner) {
    CardConstructPage* page = Load();
    if (page) page->m_owner = owner;
    return screenScene(page);
}

CardConstructView* CardConstructPage::getView() const {
    return m_cardConstructView ? dynamic_cast<CardConstructView*>(m_cardConstructView->getContainer())
                               : nullptr;
}

void CardConstructPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_rankCaption4) m_rankCaption4->setString(uiText("CardConstruct1"));
    if (m_rankCaption5) m_rankCaption5->setString(uiText("CardConstruct2"));
    if (m_lbbmTitle) m_lbbmTitle->setString(uiText("CardConstruct3"));
    if (m_rankCaption4) m_rankCaption4->setOpacity(255);
    if (m_rankCaption5) m_rankCaption5->setOpacity(120);
    // The selected look has to match m_rankTab, which starts at kFourStars and is what
    // updateConstruct builds from.
    if (m_rank4) m_rank4->selected();
    if (m_rank5) m_rank5->unselected();
    if (m_cardConstructView) m_cardConstructView->setTouchPriority(kScrollPriority);
    updateConstruct();
    setKeypadEnabled(true);
    // One hidden CardInfo is made for the whole page; rows fetch it through getCardInfo and show
    // it for their card.
    if (CardInfo* info = CardInfo::Load()) {
        const engine::Size& size = getContentSize();
        info->setPosition(size.width / 2, size.height / 2);
        addChild(info);
        info->setVisible(false);
        info->SetShowType(1);
        if (info->getBtnOk()) info->getBtnOk()->setEnabled(false);
        m_cardInfo = info;
    }
}

// Clears both tabs before marking the chosen one, so they never look selected together. The item's
// tag becomes the rank tab: 1 lists four-star cards, 2 five-star ones.
void CardConstructPage::onSelectRank(engine::Ref* sender) {
    engine::Audio::getInstance()->playEffect(kTabSound);
    for (int tab : {kFourStars, kFiveStars}) {
        if (engine::MenuItem* item = getRankItem(tab)) item->unselected();
        if (engine::LabelBMFont* caption = getRankCaption(tab)) caption->setOpacity(120);
    }
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    item->selected();
    const int tag = item->getTag();
    // getRankItem and getRankCaption answer any tab other than 1 with the five-star control, so
    // the tag is checked first.
    if (tag == kFourStars || tag == kFiveStars) {
        if (engine::MenuItem* tab = getRankItem(tag)) tab->selected();
        if (engine::LabelBMFont* caption = getRankCaption(tag)) caption->setOpacity(255);
    }
    m_rankTab = tag;
    updateConstruct();
}

// The view reports its height through the reference; it stays 0 when there is no view, and the
// scroll view is then left alone.
void CardConstructPage::updateConstruct() {
    int height = 0;
    if (CardConstructView* view = getView()) view->resetCardConstructView(height, m_rankTab);
    if (height != 0 && m_cardConstructView) {
        m_cardConstructView->setContentSize(
            engine::Size(m_cardConstructView->getContentSize().width, static_cast<float>(height)));
        // The minimum offset depends on the content size, so the size is set first. Node y grows
        // upwards, so this offset brings the top row into sight: content 701 high in a view 465
        // high would give -236.
        m_cardConstructView->setContentOffset(engine::Point(0, m_cardConstructView->minContainerOffset().y));
    }
    updateMoney();
}

void CardConstructPage::updateMoney() {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    if (m_labEnergy) m_labEnergy->setString(std::to_string(role->m_enegy));
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
}

// Refuses a build when the bag is full and ignores presses while an earlier request is unanswered.
// The limit is 50 plus the extension: with 10 extra places, 59 cards pass and 60 are refused.
void CardConstructPage::onCardConstruct(int creatureId, int rankTab) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->GetCardManager() || m_requestOut) return;
    const int owned = static_cast<int>(logic->GetCardManager()->getCards().size());
    if (owned >= kBaseCards + logic->getBagExtend()) {
        MessageBox2::onSetMessage(uiText("TaskDoneError4"), this, true, "", nullptr);
        return;
    }
    // Set before sending, so a second press cannot start another build; onCardConstructResult
    // clears it.
    m_requestOut = true;
    WebRequest(WebRequest::Host::Game, "CardService.asmx", "construct")
        .field("uid", logic->getUserId())
        .field("creid", creatureId)
        .field("menuitemrank", rankTab)
        .overlay(this)
        .send(this, &CardConstructPage::onCardConstructResult);
}

void CardConstructPage::onCardConstructResult(WebAnswer& answer) {
    // Cleared ahead of the early returns, otherwise one failed answer would block building for the
    // life of the page.
    m_requestOut = false;
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.result("ConstructResult");
    if (!root) {
        answer.closeOverlay(false);
        return;
    }
    answer.closeOverlay(true);
    // A result without text ends here rather than being read as a number and reported as an error.
    if (!WebAnswer::hasText(root->FirstChildElement("result"))) return;
    const int result = WebAnswer::childInt(root, "result");
    if (result == 2) {
        MessageBox2::onSetMessage(uiText("CardBagFull"), this, false, "", nullptr);
        return;
    }
    // Code 3 ends without a message; 2 reports a full bag, and anything else but kDone a general
    // error.
    if (result == 3) return;
    if (result != kDone) {
        MessageBox2::onSetMessage(uiText("TaskDoneError-1"), this, false, "", nullptr);
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    // TinyXML elements belong to their document, so bag and drawn have to outlive the pointers
    // taken from them. The item store is refilled here, before updateConstruct counts the
    // fragments again at the end.
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role && role->m_items)
        role->m_items->fillData(items);
    TiXmlDocument drawn;
    const TiXmlElement* cardRoot = WebAnswer::nested(root, "cardR", drawn);
    // The drawn card may be the root itself or sit one level under it; both forms yield the Card
    // element.
    const TiXmlElement* card =
        cardRoot && cardRoot->ValueStr() != "Card" ? cardRoot->FirstChildElement("Card") : cardRoot;
    if (card && logic && logic->GetCardManager()) {
        auto record = std::make_shared<CardData>();
        record->import(card);
        logic->GetCardManager()->AddLocalCard(record);
    }
    // Only presented: the bag and the card came with the answer.
    const TiXmlElement* rewards = root->FirstChildElement("m_construction");
    for (const TiXmlElement* child = rewards ? rewards->FirstChildElement("Reward") : nullptr; child;
         child = child->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(child);
        switch (reward->m_type) {
            case kItemReward:
                RewardItem::onSetRewardItem(this, reward, true);
                break;
            case kCardReward:
                RewardItem::onSetRewardCard(this, reward, true);
                break;
            case kDiamondReward:
                RewardItem::onSetRewardDiamond(this, reward, true);
                break;
            default:
                break;
        }
    }
    // The spent fragments leave the rows whatever the answer lists.
    updateConstruct();
}

// The pop comes last because it may release this page along with its scene.
void CardConstructPage::onClose(engine::Ref*) {
    if (m_owner) m_owner->backToLastPage();
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

void CardConstructPage::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

bool CardConstructPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "cardConstructView", m_cardConstructView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemRank4", m_rank4);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemRank5", m_rank5);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCardConstructMenuItem4", m_rankCaption4);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCardConstructMenuItem5", m_rankCaption5);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEnergy", m_labEnergy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    return false;
}

engine::Selector<engine::Ref*> CardConstructPage::resolveControlSelector(engine::Ref*,
                                                                         const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &CardConstructPage::onClose);
    return {};
}

// The tabs are menu items and the close button is a control, so their handlers resolve through
// separate methods.
engine::Selector<engine::Ref*> CardConstructPage::resolveMenuItemSelector(engine::Ref*,
                                                                          const std::string& selectorName) {
    if (selectorName == "onSelectRank") return engine::selector(this, &CardConstructPage::onSelectRank);
    return {};
}
