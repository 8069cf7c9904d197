/*
 * Shows one member as a row with name, points and head. Load reads the layout, whose nodes reach
 * the row through assignMember, and setMemberData then fills those that were bound. The data is
 * copied into the widgets at that moment, so a later change to the member needs another call.
 */
#include "Client/Guild/GBMemberSingle.h"

#include "Battle/Creature.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/GBMemberData.h"
#include "Model/CardData.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

namespace {
constexpr const char* kSource = "Classes/Client/Guild/GBMemberSingle";
}  // namespace

GBMemberSingle* GBMemberSingle::create() {
    return engine::create<GBMemberSingle>();
}

GBMemberSingle* GBMemberSingle::Load() {
    engine::registerClass<GBMemberSingle, engine::SpriteLoader>("GBMemberSingle");
    return engine::LayoutReader::read<GBMemberSingle>("GuildBattleMember");
}

bool GBMemberSingle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // A touch claimed by this row still goes on to other listeners.
    setSwallowsTouches(false);
    return true;
}

bool GBMemberSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBP", m_labBP);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "head", m_head);
    return false;
}

void GBMemberSingle::setMemberData(const std::shared_ptr<GBMemberData>& member) {
    if (!member) return;
    m_uid = member->m_uid;
    if (m_labName) m_labName->setString(member->m_name);
    if (m_labBP) m_labBP->setString(std::to_string(member->getBP()));
    std::shared_ptr<CardData> mvp = member->getMVPCard();
    // Name and points are already set here; without a strongest card the head keeps what it showed
    // before.
    if (!mvp || !m_head) return;
    // The creature a card widget of the card would show, without building
    // the widget: a board of 201 rows would otherwise read 201 card layouts.
    if (std::shared_ptr<Creature> creature = CardManager::creatureFor(*mvp))
        m_head->InitHead(creature, mvp->m_slot, false, true);
}

bool GBMemberSingle::onTouchBegan(engine::Touch* touch) {
    const engine::Size& size = getContentSize();
    // The tap band is always kTapHeight tall and centred on half the content height: a row 60 high
    // takes touches from -20 to 80.
    const engine::Rect area(0, size.height / 2 - kTapHeight / 2, size.width, kTapHeight);
    return isVisibleInTree() && area.containsPoint(convertTouchToNodeSpaceAR(touch));
}
