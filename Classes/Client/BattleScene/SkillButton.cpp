/*
 * Draws one skill button and turns touches on it into host calls, with separate methods sending
 * the server requests. assignMember must bind the layout's sprites before onNodeLoaded builds the
 * cost labels and the arrow from them; initSkill then attaches a skill, and updateMana repaints it
 * for a role. forShownCosts is the common walk that pairs each cost with its stone and label.
 * m_ready remembers the last updateMana result and picks the icon when a lock ends. Icons share
 * one stem and differ by suffix: ".png" when the mana suffices, "_an.png" when not, "_l.png" when
 * locked.
 */
#include "Client/BattleScene/SkillButton.h"

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BattleSound.h"
#include "Client/BattleScene/IBattleWidgetHost.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"
#include "Model/Events/Events.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/layout/MemberBinding.h"

using namespace engine;

namespace {
constexpr const char* kSource = "jni/Classes/Client/BattleScene/SkillButton";
constexpr const char* kIconNames[SkillButton::kShownCosts] = {"mana1Ico", "mana2Ico", "mana3Ico"};
// Layout nodes that only mark where the cost numbers go; onNodeLoaded hides them and puts labels
// in their place.
constexpr const char* kCostNames[SkillButton::kShownCosts] = {"mana1", "mana2", "mana3"};
constexpr float kCostScale = 0.8f;
constexpr float kLightTurnSeconds = 5;
// Counted from the middle of the button: on a button 200 wide the arrow sits at x = 100 - 75 = 25.
constexpr float kStealArrowX = -75;
constexpr const char* kReadySound = "soundeff/soundeff_0020.mp3";
// The class's second skill summons.
constexpr int kSummonSkillDigit = 2;

struct Stone {
    int colour;
    const char* picture;
};
// The stem of each colour's stone picture; getStonePic adds the suffix.
const Stone kStones[] = {
    {Role::s_red, "huo"},       {Role::s_blue, "shuidi"}, {Role::s_green, "shuye"},
    {Role::s_white, "taiyang"}, {Role::s_dark, "kulou"},
};
}  // namespace

SkillButton* SkillButton::create() {
    return engine::create<SkillButton>();
}

// Only the selection type is final here. The side and the index get their real values in
// initSkill.
bool SkillButton::init() {
    return ActiveSelection::init(SECETION_SKILL, 1, "", 0);
}

bool SkillButton::assignMember(Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "skillIcon", m_skillIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spKuang", m_spKuang);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spLight", m_spLight);
    // Names and arrays share the index, so "mana2Ico" and "mana2" both land at index 1.
    for (int i = 0; i < kShownCosts; ++i) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, kIconNames[i], m_manaIco[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kCostNames[i], m_mana[i]);
    }
    return false;
}

void SkillButton::onNodeLoaded(Node*, NodeLoader*) {
    for (int i = 0; i < kShownCosts; ++i) {
        // The font picture is cut into cells 22 wide and 35 high with '0' as the first character,
        // which suits the plain digits of std::to_string.
        m_costLabels[i] = LabelAtlas::create("", "font/number.png", 22, 35, '0');
        m_costLabels[i]->setScale(kCostScale);
        if (m_mana[i]) {
            m_costLabels[i]->setPosition(m_mana[i]->getPosition());
            m_costLabels[i]->setAnchorPoint(m_mana[i]->getAnchorPoint());
            m_mana[i]->setVisible(false);
        }
        addChild(m_costLabels[i].get());
    }
    if (m_spLight) {
        // The light turns from loading onwards; locking and unlocking only switch its visibility.
        m_spLight->runAction(RepeatForever::create(RotateBy::create(kLightTurnSeconds, 360)));
        m_spLight->setVisible(false);
    }
    // Without the picture there is no arrow, so later code checks m_stealArrow before using it.
    if (SpriteFrame* frame = findFrame("n_fashizhishi.png")) {
        m_stealArrow = Sprite::createWithSpriteFrame(frame);
        const Size size = getContentSize();
        m_stealArrow->setPosition(Point(size.width / 2 + kStealArrowX, size.height / 2));
        m_stealArrow->setVisible(false);
        addChild(m_stealArrow.get());
    }
}

// For Role::s_red this gives "huo.png" when the mana is enough and "huo_an.png" when it is not. A
// colour missing from kStones gives an empty name.
std::string SkillButton::getStonePic(int colour, bool enough) {
    for (const Stone& stone : kStones) {
        if (stone.colour == colour) return std::string(stone.picture) + (enough ? ".png" : "_an.png");
    }
    return "";
}

// The index given to visit runs from 0 to at most 2, so it can be used directly on the sprite and
// label arrays. Without a skill nothing is visited.
template <class Visit>
void SkillButton::forShownCosts(Visit visit) const {
    if (!m_skill) return;
    int shown = 0;
    for (const auto& [colour, amount] : m_skill->m_costs) {
        if (shown == kShownCosts) break;
        visit(shown++, colour, amount);
    }
}

// Builds the name from m_picName, which initSkill must have set before.
void SkillButton::showIcon(const std::string& suffix) {
    if (!m_skillIcon) return;
    // A refused or missing icon shows nothing rather than another skill's.
    if (SpriteFrame* frame = findFrame(m_picName + suffix)) {
        m_skillIcon->setDisplayFrame(frame);
    } else {
        m_skillIcon->setTexture(nullptr);
    }
}

// A null skill replaces only the host; the earlier skill, side, slot and pictures stay.
void SkillButton::initSkill(const std::shared_ptr<Skill>& skill, int side, int slot,
                            IBattleWidgetHost* host) {
    m_host = host;
    if (!skill) return;
    m_skill = skill;
    m_side = side;
    m_index = slot;
    // Everything is hidden first because the walk below shows only what the new skill uses: after
    // a skill with three costs, one with a single cost leaves just index 0 visible.
    for (int i = 0; i < kShownCosts; ++i) {
        if (m_manaIco[i]) m_manaIco[i]->setVisible(false);
        if (m_costLabels[i]) m_costLabels[i]->setVisible(false);
    }
    if (m_spLight) m_spLight->setVisible(false);
    m_picName = skill->m_pic;
    // The icon starts in its dark form until updateMana has compared the costs with a role.
    showIcon("_an.png");
    forShownCosts([&](int i, int colour, int amount) {
        if (m_manaIco[i]) {
            if (SpriteFrame* frame = findFrame(getStonePic(colour, false)))
                m_manaIco[i]->setDisplayFrame(frame);
            m_manaIco[i]->setVisible(true);
        }
        if (m_costLabels[i]) {
            m_costLabels[i]->setString(std::to_string(amount));
            m_costLabels[i]->setVisible(true);
        }
    });
}

// More than a query: it also repaints each shown stone. With costs of 3 red and 2 blue against 4
// red and 1 blue mana, the red stone is lit, the blue one is dark and the result is false. Without
// a skill the result is true.
bool SkillButton::isManaEnough(const Role& role) {
    bool enough = true;
    forShownCosts([&](int i, int colour, int amount) {
        const bool covered = role.getCurrentMana(colour) >= amount;
        // There is no early exit after a shortfall, because the remaining stones still need their
        // pictures.
        enough = enough && covered;
        if (!m_manaIco[i]) return;
        if (SpriteFrame* frame = findFrame(getStonePic(colour, covered)))
            m_manaIco[i]->setDisplayFrame(frame);
    });
    return enough;
}

void SkillButton::updateMana(const Role& role) {
    const bool ok = isManaEnough(role);
    if (ok) {
        std::shared_ptr<Role> player = widget_client::localRole();
        // m_ready still holds the previous result here, so the sound plays only on the change from
        // not ready to ready, and only for the local player's own role.
        if (player && player->m_objectId == role.m_objectId && !m_ready) playBattleEffect(kReadySound);
        showIcon(".png");
        if (m_spKuang) {
            if (SpriteFrame* frame = findFrame("n_jinengkuangh.png")) m_spKuang->setDisplayFrame(frame);
        }
    } else {
        // Takes away a glow that was attached to this button as a child, if there is one.
        GameAnimationManager::HideLightEffect(this);
        showIcon("_an.png");
        if (m_spKuang) {
            if (SpriteFrame* frame = findFrame("n_jinengkuang2.png")) m_spKuang->setDisplayFrame(frame);
        }
    }
    // Stored last, since the sound test above needs the old value.
    m_ready = ok;
}

void SkillButton::activeLock() {
    showIcon("_l.png");
    if (m_spLight) m_spLight->setVisible(true);
}

// Goes by the last updateMana result and does not read the mana again.
void SkillButton::disactiveLock() {
    showIcon(m_ready ? ".png" : "_an.png");
    if (m_spLight) m_spLight->setVisible(false);
}

// The request carries the id of the role this client controls now. Without such a role or a skill
// nothing is sent.
void SkillButton::sendSkillRequest(bool cancel) {
    std::shared_ptr<Role> role = widget_client::currentRole();
    if (!role || !m_skill) return;
    if (cancel) {
        auto request = REQ_CancleSkill::create();
        request->roleId = role->m_objectId;
        request->skillId = m_skill->m_id;
        widget_client::send(request);
        return;
    }
    auto request = REQ_UseSkill::create();
    request->roleId = role->m_objectId;
    request->skillId = m_skill->m_id;
    widget_client::send(request);
}

// Sends the cancel request and leaves the highlight alone; SelectControl calls reset afterwards,
// which ends the lock.
void SkillButton::cancleLock() {
    sendSkillRequest(true);
}

void SkillButton::useSkill() {
    sendSkillRequest(false);
}

// No request goes out here: the host is told which skill was tapped, and useSkill sends the
// request. Returning true makes SelectControl lock this button.
bool SkillButton::onToucheBegin() {
    if (m_host) m_host->preUseSkill(m_skill);
    return true;
}

void SkillButton::onView() {
    if (m_host) m_host->viewSkill(m_skill, m_side);
}

void SkillButton::setStealSkillArrowVisible(bool visible) {
    if (m_stealArrow) m_stealArrow->setVisible(visible);
}

// The arrow needs a current role whose m_skillSteal is at least 1. With flag set it shows when the
// given role's mana covers the costs, and the stones are repainted on the way; with flag clear it
// is hidden only for the local player's role.
void SkillButton::markStealSkill(const Role& role, bool flag) {
    std::shared_ptr<Role> current = widget_client::currentRole();
    if (!current || current->m_skillSteal < 1) {
        setStealSkillArrowVisible(false);
        return;
    }
    if (flag) {
        setStealSkillArrowVisible(isManaEnough(role));
        return;
    }
    // Heroes of two players may share a name; the object id tells them apart.
    std::shared_ptr<Role> player = widget_client::localRole();
    if (player && player->m_objectId == role.m_objectId) setStealSkillArrowVisible(false);
}

// Returns true only when an arrow was placed. With flag set the mana is compared afresh and any
// side will do; with flag clear the stored m_ready is used and the button must be on the local
// player's side.
bool SkillButton::markTips(const Role& role, bool flag) {
    const bool ok = flag ? isManaEnough(role) : m_ready;
    if (!ok || !m_host || !m_skill) return false;
    if (!flag) {
        std::shared_ptr<Role> player = widget_client::localRole();
        if (!player || player->m_side != m_side) return false;
    }
    // The last decimal digit of the id tells the skill's place: 1232 % 10 is 2. Such a skill gets
    // no tip while checkSummonSlot returns true.
    if (m_skill->m_id % 10 == kSummonSkillDigit && m_host->checkSummonSlot()) return false;
    Node* screen = m_host->getHostNode();
    if (!screen) return false;
    // The button's position is relative to its parent, so it goes through world space to reach the
    // host node's space. Without a parent it is taken as a world position.
    const Point world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    m_host->onSetAutoArrowTips(screen->convertToNodeSpace(world), 1);
    return true;
}
