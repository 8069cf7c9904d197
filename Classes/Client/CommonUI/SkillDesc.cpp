/*
 * Fills and runs the popup for one skill. Loading binds the layout's nodes through assignMember,
 * and onNodeLoaded then prepares them and adds the mana numbers; setSkill comes after that and
 * writes the skill's data into them. The popup should already be a child of its screen when
 * setSkill runs, because resetOKLabel looks at the parent to choose between hint and hidden
 * button. The buttons change nothing here: they pass the skill id, and for OK the op, to whichever
 * of the two screens is the parent.
 */
#include "Client/CommonUI/SkillDesc.h"

#include <tinyxml.h>

#include "Battle/Actions/SkillAction.h"
#include "Battle/Actions/SkillActionContex.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/actions/FadeTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/SkillDesc";
const engine::Size kDescriptionSize(252, 110);
constexpr const char* kNumberFont = "font/number.png";
constexpr int kNumberWidth = 22;
constexpr int kNumberHeight = 35;
// Tutorial steps that point at the mana costs.
constexpr int kManaTutorSteps[] = {30, 38};
constexpr std::uint8_t kManaTipsDim = 75;
constexpr float kManaTipsPulse = 0.5f;

// Colour 0 shares the dark stone's picture. A value outside the cases gives null, which
// getStonePic turns into an empty path.
const char* stoneName(int colour, bool large) {
    switch (colour) {
        case Role::s_red:
            return large ? "red_l.png" : "red.png";
        case Role::s_blue:
            return large ? "blue_l.png" : "blue.png";
        case Role::s_green:
            return large ? "green_l.png" : "green.png";
        case Role::s_white:
            return large ? "yellow_l.png" : "yellow.png";
        case Role::s_dark:
        case 0:
            return large ? "purple_l.png" : "purple.png";
        default:
            return nullptr;
    }
}

}  // namespace

SkillDesc* SkillDesc::create() {
    return engine::create<SkillDesc>();
}

SkillDesc* SkillDesc::Load() {
    return engine::LayoutReader::read<SkillDesc>("SkillDesc");
}

bool SkillDesc::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// Reads the skill afresh from the table on each call into a local Skill, so the popup keeps only
// the id and the op; whatever the labels need must be copied out before this returns.
void SkillDesc::setSkill(int skillId, std::shared_ptr<Role> owner, std::shared_ptr<Role> valueRole,
                         SkillDescOp op) {
    if (owner && owner == valueRole) m_ownSkill = true;
    m_skillId = skillId;
    Skill skill;
    const TiXmlElement* element = GameRes::resFindSkillData(skillId);
    // For an id the table lacks, only m_skillId has changed; labels, op and button stay as they
    // were.
    if (!element) return;
    skill.import(element);

    if (m_icon) {
        std::string picture = engine::FileUtils::getInstance()->fullPathForFilename(skill.m_pic + ".png");
        // Without a texture the icon keeps the picture it had.
        if (engine::Texture2D* texture = findTexture2D(picture)) m_icon->setTexture(texture);
    }
    if (m_labBMName) m_labBMName->setString(skill.m_name);
    if (m_desc) m_desc->setString(skill.m_desc);

    if (m_labBMReq) {
        // The id itself locates the learn entry: the hundreds are the colour and the rest a
        // position counted from 1. Skill 304 gives colour 3 and index 304 % 100 - 1 = 3. The label
        // then shows that colour's attribute title followed by the cost, or the cost alone without
        // a local role.
        const TiXmlElement* entry = GameRes::resFindSkillLearn(skillId / 100, skillId % 100 - 1);
        std::shared_ptr<ClientLogic> logic = DC();
        std::shared_ptr<Role> local = logic ? logic->getLocalRole() : nullptr;
        if (entry) {
            std::string title = local ? local->getAttributeTitle(skillId / 100) : std::string();
            m_labBMReq->setString(title + std::to_string(xml::intOr(entry, "cost", 0)));
        }
        m_labBMReq->setVisible(entry != nullptr);
    }
    PopupSupport::show(m_cd, false);

    // All slots are hidden first, so a skill with fewer costs than the one shown before leaves no
    // old stones behind.
    for (int slot = 0; slot < kManaSlots; ++slot) {
        PopupSupport::show(m_mana[slot], false);
        PopupSupport::show(m_manaNumbers[slot], false);
    }
    int slot = 0;
    for (const auto& [colour, amount] : skill.m_costs) {
        // A fourth cost is not shown, as there are only three slots.
        if (slot == kManaSlots) break;
        setUpMana(m_mana[slot].get(), m_manaNumbers[slot].get(), colour, amount);
        ++slot;
    }

    // resetOKLabel reads m_op, so the op must be stored before the call.
    m_op = op;
    resetOKLabel();
    showEffectRows(skill, valueRole.get());
}

// Packs the effect texts of all the skill's actions into the popup's rows in action order. If the
// first action has a text only for its row 1 and the second action has one text, they land in rows
// 0 and 1; further texts are dropped.
void SkillDesc::showEffectRows(Skill& skill, Role* valueRole) {
    for (int row = 0; row < kEffectRows; ++row) {
        PopupSupport::show(m_effName[row], false);
        PopupSupport::show(m_effValue[row], false);
    }
    // Such a skill keeps both effect rows hidden.
    if (skill.m_showDesc == 0) return;
    SkillActionContex context;
    context.kind = 1;
    // The context borrows setSkill's local Skill and the role, so it must not outlive this call.
    context.skill = &skill;
    context.unit = valueRole;
    int row = 0;
    for (const std::shared_ptr<SkillAction>& action : skill.m_actions) {
        if (!action) continue;
        // Action rows count from 1, the popup's own rows from 0.
        for (int actionRow = 1; actionRow <= action->getRowCount(); ++actionRow) {
            std::string text = action->getSkillEffDesc(actionRow);
            // An empty text takes no popup row, so the next text moves up.
            if (text.empty()) continue;
            if (row < kEffectRows) {
                int value = action->getSkillEffValue(valueRole, context, actionRow);
                if (m_effName[row]) {
                    m_effName[row]->setString(text);
                    m_effName[row]->setVisible(true);
                }
                if (m_effValue[row]) {
                    m_effValue[row]->setString(std::to_string(value));
                    m_effValue[row]->setVisible(true);
                }
            }
            ++row;
        }
    }
}

int SkillDesc::getSkillDescOpState(int skillId, const std::shared_ptr<Role>& role) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!role || !logic || role != logic->getLocalRole()) return kSkillDescView;
    // Asked before the cost, so a skill the role already has can be taken off even when the
    // attribute level is below its cost.
    if (role->findSkill(skillId, true)) return kSkillDescUnEquip;
    int attribute = 0;
    int cost = 0;
    findSkillLearnInfo(skillId, attribute, cost);
    // A skill that no learn entry holds cannot be learnt.
    if (attribute == 0) return kSkillDescView;
    // Reaching the cost is enough: with a cost of 5, level 5 gives Equip and level 4 only View.
    return role->getAttributeLevel(attribute) >= cost ? kSkillDescEquip : kSkillDescView;
}

// Searches ten entries in each of the five colours and stops at the first match. Only attribute
// tells whether one was found: cost is rewritten by each entry passed, so after a miss it can hold
// another skill's cost.
void SkillDesc::findSkillLearnInfo(int skillId, int& attribute, int& cost) {
    attribute = 0;
    cost = 0;
    for (int colour = 1; colour <= 5; ++colour) {
        for (int index = 0; index < 10; ++index) {
            const TiXmlElement* entry = GameRes::resFindSkillLearn(colour, index);
            if (!entry) continue;
            cost = xml::intOr(entry, "cost", 0);
            if (xml::intOr(entry, "skillId", 0) == skillId) {
                attribute = colour;
                return;
            }
        }
    }
}

std::string SkillDesc::getStonePic(int colour, bool large) {
    const char* name = stoneName(colour, large);
    return name ? engine::FileUtils::getInstance()->fullPathForFilename(name) : std::string();
}

// Shows one cost slot. Both nodes are needed, otherwise the slot stays hidden as setSkill left it;
// without a stone texture the sprite appears with its earlier picture.
void SkillDesc::setUpMana(engine::Sprite* sprite, engine::LabelAtlas* number, int colour, int amount) {
    if (!sprite || !number) return;
    sprite->setVisible(true);
    number->setVisible(true);
    if (engine::Texture2D* stone = findTexture2D(getStonePic(colour, true))) sprite->setTexture(stone);
    number->setString(std::to_string(amount));
}

// Sets caption, button and hint from m_op. View and Use share a caption, but only View goes on to
// disable the button; an op outside the enum's four changes nothing.
void SkillDesc::resetOKLabel() {
    const char* caption = nullptr;
    switch (m_op) {
        case kSkillDescView:
        case kSkillDescUse:
            caption = "Use";
            break;
        case kSkillDescEquip:
            caption = "Equip";
            break;
        case kSkillDescUnEquip:
            caption = "UnEquip";
            break;
        default:
            return;
    }
    if (m_labBMBtnOk) m_labBMBtnOk->setString(GameRes::resGetUIMessage(caption, true));
    if (m_op != kSkillDescView) {
        PopupSupport::show(m_labBMHint, false);
        return;
    }
    if (m_btnOk) m_btnOk->setEnabled(false);
    auto* battle = dynamic_cast<BattleScene*>(getParent());
    if (!battle) {
        // Outside the battle screen a skill that can only be viewed shows neither OK button nor
        // hint, just the close button.
        PopupSupport::show(m_btnOk, false);
        PopupSupport::show(m_labBMBtnOk, false);
        PopupSupport::show(m_labBMHint, false);
        return;
    }
    // The steal mode counts for one viewing popup: it is read into hint before being cleared, and
    // swapping the two lines would lose it.
    bool hint = m_ownSkill || battle->m_stealMode;
    battle->m_stealMode = false;
    if (m_labBMHint) {
        if (hint) m_labBMHint->setString(GameRes::resGetUIMessage("DescLayer3", true));
        m_labBMHint->setVisible(hint);
    }
}

void SkillDesc::descOK(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The screen may remove the popup while handling the call, which could drop the last
    // reference; keep holds the object alive until this method returns.
    engine::RefPtr<SkillDesc> keep(this);
    if (auto* battle = dynamic_cast<BattleScene*>(getParent())) {
        battle->onDescOk(m_skillId, m_op);
    } else if (auto* skills = dynamic_cast<SkillScene*>(getParent())) {
        skills->onDescOk(m_skillId, m_op);
    }
}

void SkillDesc::onClose(engine::Ref*) {
    PopupSupport::playButtonSound();
    // Held for the same reason as in descOK, since closing takes the popup off its parent.
    engine::RefPtr<SkillDesc> keep(this);
    if (auto* battle = dynamic_cast<BattleScene*>(getParent())) {
        battle->onDescClosed();
    } else if (auto* skills = dynamic_cast<SkillScene*>(getParent())) {
        skills->onDescClosed();
    }
}

bool SkillDesc::onTouchBegan(engine::Touch* touch) {
    const engine::Size& size = getContentSize();
    const engine::Point& anchor = getAnchorPoint();
    // The touch is measured from the anchor point, so the rectangle starts left of and below it. A
    // 300 by 200 popup anchored at its middle claims x from -250 to 250 and y from -200 to 200.
    engine::Rect area(-size.width * anchor.x - kTouchMargin, -size.height * anchor.y - kTouchMargin,
                      size.width + 2 * kTouchMargin, size.height + 2 * kTouchMargin);
    return area.containsPoint(convertTouchToNodeSpaceAR(touch));
}

bool SkillDesc::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // These names must match the layout's, and each array runs parallel to its member array:
    // "mana2" and "labMana2" both go to index 1. Raising kManaSlots or kEffectRows needs more
    // names here, or the loops read past the ends.
    static const char* const kStones[] = {"mana1", "mana2", "mana3"};
    static const char* const kMarkers[] = {"labMana1", "labMana2", "labMana3"};
    static const char* const kEffects[] = {"eff1", "eff2", "eff3"};
    static const char* const kEffectNames[] = {"labBMSkillDescEff1", "labBMSkillDescEff2"};
    static const char* const kEffectValues[] = {"labBMSkillDescEff1Value", "labBMSkillDescEff2Value"};
    ENGINE_BIND_MEMBER(kSource, memberName, node, "icon", m_icon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMName", m_labBMName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMReq", m_labBMReq);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "cd", m_cd);
    for (int slot = 0; slot < kManaSlots; ++slot) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, kStones[slot], m_mana[slot]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kMarkers[slot], m_labMana[slot]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kEffects[slot], m_eff[slot]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "desc", m_desc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOk", m_btnOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnOk", m_labBMBtnOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    for (int row = 0; row < kEffectRows; ++row) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, kEffectNames[row], m_effName[row]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kEffectValues[row], m_effValue[row]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMHint", m_labBMHint);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprManaTips", m_sprManaTips);
    return false;
}

engine::Selector<engine::Ref*> SkillDesc::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "descOK") return engine::selector(this, &SkillDesc::descOK);
    if (selectorName == "onClose") return engine::selector(this, &SkillDesc::onClose);
    return {};
}

void SkillDesc::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Stands only until setSkill picks the caption for its op.
    if (m_labBMBtnOk) m_labBMBtnOk->setString(GameRes::resGetUIMessage("DescLayer1", true));
    if (m_btnOk) m_btnOk->setTouchPriority(kButtonPriority);
    if (m_btnClose) m_btnClose->setTouchPriority(kButtonPriority);
    if (m_desc) m_desc->setDimensions(kDescriptionSize);
    // Effect texts go to m_effName and m_effValue, so these labels stay hidden.
    for (const engine::RefPtr<engine::LabelTTF>& effect : m_eff) PopupSupport::show(effect, false);
    PopupSupport::show(m_cd, false);
    for (int slot = 0; slot < kManaSlots; ++slot) {
        // The number labels are not in the layout. Each is made here and takes the place of its
        // labMana marker, which is then hidden; the '0' says that the font picture's first tile is
        // that digit.
        m_manaNumbers[slot] = engine::LabelAtlas::create("", kNumberFont, kNumberWidth, kNumberHeight, '0');
        if (m_labMana[slot]) {
            m_manaNumbers[slot]->setPosition(m_labMana[slot]->getPosition());
            m_labMana[slot]->setVisible(false);
        }
        addChild(m_manaNumbers[slot].get());
    }
    if (m_labBMHint) {
        m_labBMHint->setString(GameRes::resGetUIMessage("DescLayer2", true));
        m_labBMHint->setVisible(false);
    }
    if (!m_sprManaTips) return;
    // The step is looked at once, on loading; a later tutorial step does not change the tips of an
    // open popup.
    int step = Tutorial::getTutorialStep();
    bool pointing = step == kManaTutorSteps[0] || step == kManaTutorSteps[1];
    m_sprManaTips->setVisible(pointing);
    if (!pointing) return;
    m_sprManaTips->setOpacity(kManaTipsDim);
    // Starts from the dim opacity set above, so the first fade covers the full range; 75 to 255
    // and back takes one second and repeats.
    m_sprManaTips->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(kManaTipsPulse, 255), engine::FadeTo::create(kManaTipsPulse, kManaTipsDim))));
}
