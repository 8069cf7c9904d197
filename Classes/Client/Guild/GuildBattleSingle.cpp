/*
 * Shows one guild as a row and passes a tap on it to the popup. The row is first read from its
 * layout, which binds the labels, and then given its guild by setGuildData. That call also stores
 * the guild id and the popup, and until it has run a tap does nothing.
 */
#include "Client/Guild/GuildBattleSingle.h"

#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/GuildBattleScene.h"
#include "Model/Arithmetic.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

namespace {
constexpr const char* kSource = "Classes/Client/Guild/GuildBattleSingle";
}  // namespace

GuildBattleSingle* GuildBattleSingle::create() {
    return engine::create<GuildBattleSingle>();
}

GuildBattleSingle* GuildBattleSingle::Load() {
    engine::registerClass<GuildBattleSingle, engine::SpriteLoader>("GBSceneSingle");
    return engine::LayoutReader::read<GuildBattleSingle>("GuildBattleSingle");
}

bool GuildBattleSingle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // The touch stays available to other listeners, so a drag that starts on a row can still reach
    // the list around it.
    setSwallowsTouches(false);
    return true;
}

bool GuildBattleSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGName", m_labGName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGBP", m_labGBP);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlOwner", m_bmlOwner);
    return false;
}

void GuildBattleSingle::setGuildData(const std::shared_ptr<BattleGuildData>& guild, int battlePointsTotal,
                                     GuildBattleScene* popup) {
    if (!guild) return;
    // Held weakly, so a row does not keep the popup alive.
    m_popup.reset(popup);
    m_guildId = guild->m_guildId;
    if (m_labGBP) m_labGBP->setString(std::to_string(guild->m_battlePointLeft));
    if (m_labGName) m_labGName->setString(guild->m_guildName);
    // A whole percentage, rounded toward zero: 1 point of 3 gives 33. The product is formed in 64
    // bits because points times 100 can exceed an int, and a total of 0 gives 0 instead of a
    // division by zero.
    const int share = battlePointsTotal == 0
                          ? 0
                          : clampToInt(static_cast<long long>(guild->m_sceneVP) * 100 / battlePointsTotal);
    if (m_bmlOwner) m_bmlOwner->setString(std::to_string(share));
}

bool GuildBattleSingle::onTouchBegan(engine::Touch* touch) {
    const engine::Size& size = getContentSize();
    const engine::Rect area(size.width / 2 - kTapWidth / 2, size.height / 2 - kTapHeight / 2, kTapWidth,
                            kTapHeight);
    GuildBattleScene* popup = m_popup.get();
    // The popup may already be gone while the row still gets touches, so it is checked before use.
    if (!popup || !isVisibleInTree() || !area.containsPoint(convertTouchToNodeSpaceAR(touch))) return false;
    popup->selectGuild(m_guildId);
    return true;
}
