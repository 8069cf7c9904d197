/*
 * Draws the balance between a scene's owner and its attackers. The layout binds the nodes first,
 * then onNodeLoaded builds the two bars inside m_sp9Node and notes where the cursor starts. From
 * then on updateSceneState turns both strengths into one percentage that drives the bars and the
 * cursor together.
 */
#include "Client/Guild/GBStateBar.h"

#include "Client/CTexture2DCache.h"
#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Model/Arithmetic.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GBStateBar";
constexpr float kStartPercent = 50;
constexpr engine::Color3B kDefenderColour{0, 255, 255};
constexpr engine::Color3B kAttackerColour{255, 50, 50};
// A number that includes strength about to be sent.
constexpr engine::Color3B kAddedColour{100, 255, 100};
constexpr engine::Color3B kPlainColour{255, 255, 255};

}  // namespace

GBStateBar* GBStateBar::create() {
    return engine::create<GBStateBar>();
}

GBStateBar* GBStateBar::Load() {
    engine::registerClass<GBStateBar, engine::SpriteLoader>("GBStateBar");
    return engine::LayoutReader::read<GBStateBar>("gbstateBar");
}

bool GBStateBar::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sp9Node", m_sp9Node);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBPL", m_labBPL);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBPR", m_labBPR);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spCurser", m_spCurser);
    return false;
}

engine::ProgressTimer* GBStateBar::makeBar(const char* frame, const engine::Point& midpoint,
                                           const engine::Color3B& colour) {
    // A missing frame leaves an empty sprite, so the bar is still built but has nothing to draw.
    engine::SpriteFrame* picture = findFrame(frame);
    engine::Sprite* sprite =
        picture ? engine::Sprite::createWithSpriteFrame(picture) : engine::Sprite::create();
    // The engine's timer draws its sprite's colour, not its own.
    sprite->setColor(colour);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(sprite);
    if (!bar) return nullptr;
    bar->setType(engine::ProgressTimerType::Bar);
    const engine::Size& size = sprite->getContentSize();
    // Stretches the picture to the bar's fixed size: one of 145 by 10 is scaled by 2 both ways. An
    // empty sprite has no size, and the check avoids dividing by zero.
    if (size.width > 0 && size.height > 0) {
        bar->setScaleX(kBarWidth / size.width);
        bar->setScaleY(kBarHeight / size.height);
    }
    bar->setAnchorPoint(engine::Point(0, 0));
    // Only the width changes with the percentage. The midpoint picks the fixed end: x of 0 grows
    // from the left, x of 1 from the right.
    bar->setBarChangeRate(engine::Point(1, 0));
    bar->setMidpoint(midpoint);
    bar->setColor(colour);
    bar->setPercentage(kStartPercent);
    if (m_sp9Node) m_sp9Node->addChild(bar);
    return bar;
}

void GBStateBar::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    m_defender = makeBar(kDefenderFrame, engine::Point(0, 0.5f), kDefenderColour);
    m_attacker = makeBar(kAttackerFrame, engine::Point(1, 0.5f), kAttackerColour);
    // Kept as the cursor's place at 50 percent. Every later position is counted from it and not
    // from the current one, so repeated updates don't drift.
    if (m_spCurser) m_curserX = m_spCurser->getPositionX();
}

void GBStateBar::updateSceneState(const std::shared_ptr<GuildBattleSceneData>& scene, int extraAttack,
                                  int extraDefend) {
    if (!scene) return;
    int attackers = 0;
    for (const auto& [id, guild] : scene->m_guilds) {
        // A guild with negative points is left out, not subtracted: with owner 3, guilds 4, 5 and
        // 7 at 200, -50 and 100 make 300.
        if (guild && guild->m_guildId != scene->m_ownerGuild && guild->m_battlePointLeft > 0)
            attackers = saturatedAdd(attackers, guild->m_battlePointLeft);
    }
    const int attack = saturatedAdd(extraAttack, attackers);
    const int defend = saturatedAdd(extraDefend, scene->m_battlePointLeft);
    if (m_labBPR) {
        m_labBPR->setString(std::to_string(attack));
        m_labBPR->setColor(extraAttack != 0 ? kAddedColour : kPlainColour);
    }
    if (m_labBPL) {
        m_labBPL->setString(std::to_string(defend));
        m_labBPL->setColor(extraDefend != 0 ? kAddedColour : kPlainColour);
    }
    // Added as double, since two saturated ints could overflow an int.
    const double total = static_cast<double>(attack) + defend;
    // Avoids a division by zero; the numbers are already updated, while bars and cursor stay where
    // they were.
    if (total == 0) return;
    // Kept within the bar: a negative side (battle points left can be
    // anything the server sends) would push the share past either end.
    const double share = std::clamp(defend * 100.0 / total, 0.0, 100.0);
    if (m_defender) m_defender->setPercentage(static_cast<float>(share));
    if (m_attacker) m_attacker->setPercentage(static_cast<float>(100 - share));
    // With attack 100 and defend 300 the share is 75, so the cursor stands 217.5 - 145 = 72.5 to
    // the right of its start.
    if (m_spCurser)
        m_spCurser->setPositionX(static_cast<float>(share * kBarWidth / 100 + m_curserX - kBarWidth / 2));
}
