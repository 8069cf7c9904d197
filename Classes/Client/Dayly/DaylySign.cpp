/*
 * Shows the sign-in cycle as a grid of reward icons and lets the player sign the next day. Once
 * the layout is read, onNodeLoaded sets the captions, LoadReward builds the icons and Refresh
 * marks the days already signed. The sign button posts through DaylyManager::onDaylyPost, and a
 * successful answer comes back by way of PostFinish to onSignRecord, which advances the day and
 * animates its mark. The entry is fetched from the manager at each use, and an icon's position in
 * m_icons is what ties it to a day.
 */
#include "Client/Dayly/DaylySign.h"

#include <tinyxml.h>

#include "Battle/Creature.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Dayly/DaylyData_Sign.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/Dayly/DaylySignIcon.h"
#include "Client/GameAnimationManager.h"
#include "Client/MainScene/MainScene.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Spawn.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/Dayly/DaylySign";

enum RewardType { kExperience = 1, kGold = 2, kItem = 3, kCard = 4, kDiamonds = 5 };

// Pictures of the rewards shown by their type alone.
const char* typePicture(int type) {
    switch (type) {
        case kExperience:
            return "ui/commonui/reward5.png";
        case kGold:
            return "jinbi.png";
        case kDiamonds:
            return "shuijing_B.png";
        default:
            // Null tells showReward that the picture depends on the particular item or card.
            return nullptr;
    }
}

void showTexture(engine::Sprite* sprite, const std::string& name) {
    if (name.empty()) return;
    // A texture that is not found leaves the sprite with the picture it had.
    if (engine::Texture2D* texture = findTexture2D(name)) sprite->setTexture(texture);
}

}  // namespace

DaylySign* DaylySign::create() {
    return engine::create<DaylySign>();
}

DaylySign* DaylySign::Load() {
    // Registered ahead of the read, because onNodeLoaded already builds the icons.
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("DaylySignIcon",
                                                                 DaylySignIconLoader::loader());
    return engine::LayoutReader::read<DaylySign>("DaylySign");
}

bool DaylySign::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setZOrder(kZOrder);
    return true;
}

// Null stands for a missing logic, manager or entry as well as an entry of another type, so
// callers need a single check.
std::shared_ptr<DaylyData_Sign> DaylySign::signEntry() {
    std::shared_ptr<ClientLogic> logic = DC();
    const std::shared_ptr<DaylyManager>& manager = logic ? logic->getDaylyManager() : nullptr;
    if (!manager) return nullptr;
    return std::dynamic_pointer_cast<DaylyData_Sign>(manager->GetLocalDaylyData(DaylyManager::kSignId));
}

void DaylySign::LoadReward() {
    // Old icons are detached before their references are dropped, so a second call does not stack
    // a new grid on the old one.
    for (const auto& icon : m_icons) icon->removeFromParentAndCleanup(true);
    m_icons.clear();
    std::shared_ptr<DaylyData_Sign> entry = signEntry();
    if (!entry) return;
    // Counts placed icons, not rewards: a null reward or a failed load leaves no gap, and the icon
    // at position i is labelled i + 1.
    int index = 0;
    for (const std::shared_ptr<Reward>& reward : entry->m_rewards) {
        DaylySignIcon* icon = DaylySignIcon::Load();
        if (!icon || !reward) continue;
        m_icons.emplace_back(icon);
        icon->setScale(kIconScale);
        // The remainder gives the column and the quotient the row, going down. Were kIconsPerRow
        // 5, index 7 would land in column 2 of row 1, both counted from 0.
        icon->setPosition(static_cast<float>(index % kIconsPerRow) * kIconStep + kIconX,
                          kIconY - static_cast<float>(index / kIconsPerRow) * kIconStep);
        addChild(icon);
        // Shown on each new icon at first; Refresh then keeps it only on signed days, so it has to
        // run after this method.
        if (engine::LayerColor* shade = icon->getEnabledShade()) shade->setVisible(true);
        if (icon->getDayLabel()) icon->getDayLabel()->setString(std::to_string(index + 1));
        if (engine::LabelBMFont* amount = icon->getNumberLabel()) {
            amount->setString(std::to_string(reward->m_value));
            // An amount of 0 or less is written but hidden.
            amount->setVisible(reward->m_value > 0);
        }
        showReward(icon, *reward);
        ++index;
    }
}

void DaylySign::showReward(DaylySignIcon* icon, const Reward& reward) {
    engine::Sprite* picture = icon->getIconSpr();
    if (!picture) return;
    if (const char* frame = typePicture(reward.m_type)) {
        PopupSupport::showFrame(picture, frame);
        return;
    }
    if (reward.m_type == kItem) {
        const TiXmlElement* item = GameRes::resFindItemData(reward.m_id);
        if (!item) return;
        showTexture(picture, xml::textOr(item, "cardicon"));
        // The star is compared as text, so the glow needs the attribute to be exactly "5".
        if (xml::textOr(item, "star") == "5")
            GameAnimationManager::LightEffectOnBack(kStarGlow, picture, 1.0f, kGlowZ);
        return;
    }
    if (reward.m_type == kCard && reward.m_card) {
        const TiXmlElement* data = GameRes::resFindCreatureData(reward.m_card->m_cardIndex);
        if (!data) return;
        // A temporary creature is filled from the table row just to learn its picture name; an
        // m_pic of "abc" gives "abctou.png".
        Creature creature;
        creature.import(data);
        if (!creature.m_pic.empty()) showTexture(picture, creature.m_pic + "tou.png");
    }
}

void DaylySign::markIcon(DaylySignIcon* icon, bool signedDay) {
    if (engine::Sprite* mark = icon->getFinishMark()) mark->setVisible(signedDay);
    if (engine::LayerColor* shade = icon->getEnabledShade()) shade->setVisible(signedDay);
}

void DaylySign::Refresh() {
    std::shared_ptr<DaylyData_Sign> entry = signEntry();
    std::shared_ptr<ClientLogic> logic = DC();
    if (!entry || !logic || !logic->getDaylyManager()) return;
    // With m_signDay 3 the icons at 0, 1 and 2 are marked and the others cleared.
    for (size_t i = 0; i < m_icons.size(); ++i)
        markIcon(m_icons[i].get(), static_cast<int>(i) < entry->m_signDay);
    if (m_btnSign && entry->m_times >= logic->getDaylyManager()->getAllowedTimes(*entry))
        m_btnSign->setEnabled(false);
}

void DaylySign::onSignRecord() {
    std::shared_ptr<DaylyData_Sign> entry = signEntry();
    if (!entry) return;
    // PostFinish raises only m_times, so the day is advanced here. From 3 signed days it goes to
    // 4, and the icon to mark is at 4 - 1 = 3.
    ++entry->m_signDay;
    if (m_btnSign) m_btnSign->setEnabled(false);
    // A second sign on the cycle's last day has no icon of its own.
    int day = entry->m_signDay - 1;
    if (day < 0 || day >= static_cast<int>(m_icons.size())) return;
    DaylySignIcon* icon = m_icons[static_cast<size_t>(day)].get();
    markIcon(icon, true);
    engine::Sprite* mark = icon->getFinishMark();
    if (!mark) return;
    // The mark starts transparent at its start scale, and both actions run side by side, so it is
    // fully visible just as it reaches kMarkScale.
    mark->setScale(kMarkStartScale);
    mark->setOpacity(0);
    mark->runAction(engine::Spawn::create(engine::ScaleTo::create(kMarkSeconds, kMarkScale),
                                          engine::FadeIn::create(kMarkSeconds)));
}

void DaylySign::onSign(engine::Ref*) {
    PopupSupport::playButtonSound();
    std::shared_ptr<DaylyData_Sign> entry = signEntry();
    std::shared_ptr<ClientLogic> logic = DC();
    if (!entry || !logic || !logic->getDaylyManager()) return;
    const std::shared_ptr<DaylyManager>& manager = logic->getDaylyManager();
    // onDaylyPost gives up unless the layer is a MainScene, so the page has to be a direct child
    // of the hub. It posts the manager's selected id, which ShowDayly set to the sign-in entry
    // before loading this page.
    if (entry->m_times < manager->getAllowedTimes(*entry)) manager->onDaylyPost(getParent());
}

void DaylySign::onBack(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The hub releases the page; with no hub set the button only makes its sound.
    if (MainScene* hub = m_hub.get()) hub->ReleaseDaylyPage();
}

bool DaylySign::onTouchBegan(engine::Touch*) {
    // Claims each touch that reaches the page.
    return true;
}

bool DaylySign::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSign", m_btnSign);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnSign", m_labBMBtnSign);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnBack", m_btnBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnBack", m_labBMBtnBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDaylySign1", m_labDaylySign1);
    return false;
}

engine::Selector<engine::Ref*> DaylySign::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "onSign") return engine::selector(this, &DaylySign::onSign);
    if (selectorName == "onBack") return engine::selector(this, &DaylySign::onBack);
    return {};
}

void DaylySign::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMBtnSign) m_labBMBtnSign->setString(GameRes::resGetUIMessage("DaylySign2", true));
    if (m_labBMBtnBack) m_labBMBtnBack->setString(GameRes::resGetUIMessage("DaylySign3", true));
    if (m_labDaylySign1) m_labDaylySign1->setString(GameRes::resGetUIMessage("DaylySign1", true));
    // The page claims touches itself, so its buttons get a touch priority of their own.
    for (engine::ControlButton* button : {m_btnSign.get(), m_btnBack.get()}) {
        if (button) button->setTouchPriority(kButtonPriority);
    }
    LoadReward();
    Refresh();
}
