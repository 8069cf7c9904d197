/*
 * Copies a role's numbers into the bound labels and two progress bars, skipping those the layout
 * did not bind. Loading binds the nodes first and then builds the bars inside their holders, so
 * the bars exist only after onNodeLoaded. Entering the scene draws the local role once and then
 * registers for events; leaving it unregisters. Both event handlers run through the client logic,
 * and one flag keeps registration and removal paired.
 */
#include "Client/CommonUI/RoleInfoView.h"

#include <algorithm>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/RoleInfoView";

// Label text such as "30/120"; the value is not capped, so it can read "130/100".
std::string fraction(int value, int of) {
    return std::to_string(value) + "/" + std::to_string(of);
}

// Full from the requirement on; a requirement of 0 or less counts as met.
float barPercent(int value, int needed) {
    // Returning here also avoids a division by zero.
    if (needed <= 0) return 100;
    // 30 of 120 gives 25; 150 of 100 is cut to 1.0 and gives 100, so surplus never overfills the
    // bar.
    return std::min(static_cast<float>(value) / static_cast<float>(needed), 1.0f) * 100;
}

}  // namespace

RoleInfoView* RoleInfoView::create() {
    return engine::create<RoleInfoView>();
}

RoleInfoView* RoleInfoView::Load() {
    return engine::LayoutReader::read<RoleInfoView>("RoleInfoView");
}

// Covers a view destroyed while still registered, since the callbacks hold this object. After a
// normal onExit the flag is already false and the call returns at once.
RoleInfoView::~RoleInfoView() {
    listen(false);
}

void RoleInfoView::updateRoleInfo(std::shared_ptr<Role> role) {
    if (!role) return;
    int level = role->getLevel();
    if (m_lvQuan) m_lvQuan->setString(std::to_string(level));
    if (m_name) m_name->setString(role->m_name);

    int needed = GameRes::resFindLevelUpExp(level);
    // -1 means the table has no next level. The previous level's requirement is then shown as
    // reached: if that was 5000, the label reads "5000/5000" and the bar is full, whatever the
    // role's own experience is.
    if (needed == -1) {
        int previous = GameRes::resFindLevelUpExp(level - 1);
        if (m_labXp) m_labXp->setString(fraction(previous, previous));
        if (m_experienceBar) m_experienceBar->setPercentage(100);
    } else {
        if (m_labXp) m_labXp->setString(fraction(role->m_exp, needed));
        if (m_experienceBar) m_experienceBar->setPercentage(barPercent(role->m_exp, needed));
    }

    if (m_labEng) m_labEng->setString(fraction(role->m_enegy, kEnergyCap));
    if (m_energyBar) m_energyBar->setPercentage(barPercent(role->m_enegy, kEnergyCap));
    if (m_gold) m_gold->setString(std::to_string(role->m_money));
    if (m_diamend) m_diamend->setString(std::to_string(role->m_diamond));

    std::shared_ptr<ClientLogic> logic = DC();
    // Without client logic the rank falls back to 0, which picks "n_shuzi_0.png".
    int vipRank = logic ? logic->getVipRank(ShopVipPage::getVipRecord()) : 0;
    PopupSupport::showFrame(m_sprVipRank.get(), "n_shuzi_" + std::to_string(vipRank) + ".png");
    PopupSupport::showFrame(m_head.get(), role->m_pic + "tou.png");
}

// The event is ignored and the role is read afresh from the client logic, which is why onEnter can
// pass null.
void RoleInfoView::onGetUserData(EV_ReceiveRoleData*) {
    if (std::shared_ptr<ClientLogic> logic = DC()) updateRoleInfo(logic->getLocalRole());
}

void RoleInfoView::onUpdateDiamond(EV_UpdateDiamend* event) {
    if (m_diamend) m_diamend->setString(std::to_string(event->diamond));
}

void RoleInfoView::onEnter() {
    Sprite::onEnter();
    onGetUserData(nullptr);
    listen(true);
}

void RoleInfoView::onExit() {
    listen(false);
    Sprite::onExit();
}

void RoleInfoView::listen(bool install) {
    // Repeated calls change nothing, so a handler is never installed twice by this view.
    if (m_listening == install) return;
    std::shared_ptr<ClientLogic> logic = DC();
    // The flag stays as it was here, so a later call can still try.
    if (!logic) return;
    m_listening = install;
    // Removal rebuilds the callbacks from the same object and methods used for installing, so both
    // directions must share this list.
    const EventCallback registrations[] = {EventCallback(this, &RoleInfoView::onGetUserData),
                                           EventCallback(this, &RoleInfoView::onUpdateDiamond)};
    for (const EventCallback& registration : registrations) {
        if (install) {
            logic->installLocalEventHandle(registration);
        } else {
            logic->uninstallLocalEventHandle(registration);
        }
    }
}

engine::ProgressTimer* RoleInfoView::addBar(engine::Sprite* holder, const char* picture) {
    if (!holder) return nullptr;
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrame(findFrame(picture));
    // A missing picture gives an empty sprite, so the caller still gets a bar to set percentages
    // on.
    engine::ProgressTimer* bar = engine::ProgressTimer::create(fill ? fill : engine::Sprite::create());
    bar->setType(engine::ProgressTimerType::Bar);
    bar->setAnchorPoint(engine::Point(0, 0));
    // The fixed point is the left edge and only the width changes: at 25 the left quarter shows at
    // full height.
    bar->setMidpoint(engine::Point(0, 0.5f));
    bar->setBarChangeRate(engine::Point(1, 0));
    holder->addChild(bar);
    return bar;
}

bool RoleInfoView::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lvQuan", m_lvQuan);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "name", m_name);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labXp", m_labXp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEng", m_labEng);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "diamend", m_diamend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gold", m_gold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprVip", m_sprVip);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprVipRank", m_sprVipRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "head", m_head);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ExpBar", m_ExpBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "engBar", m_engBar);
    return false;
}

void RoleInfoView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Stands in for the name until updateRoleInfo receives a role.
    if (m_name) m_name->setString(GameRes::resGetUIMessage("RoleInfo1", true));
    if (m_sprVip) m_sprVip->setVisible(true);
    if (m_sprVipRank) m_sprVipRank->setVisible(true);
    m_energyBar = addBar(m_engBar.get(), kEnergyBar);
    m_experienceBar = addBar(m_ExpBar.get(), kExperienceBar);
}
