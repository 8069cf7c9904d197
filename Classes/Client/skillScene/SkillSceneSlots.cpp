// The skill screen's slots: their display, the touches that drag tiers onto
// them and equipped skills off them, the description popup's call-backs and
// the equip and unequip reports.
#include <tinyxml.h>

#include <vector>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kGameService = "velmora.asmx";
constexpr int kEquip = 1;
constexpr int kUnequip = 2;

// The tutorial's steps around equipping: opening a skill (26, 34), the
// first tier equipped (26-27 to 28), the second (34-35 to 36).
constexpr int kFirstOpenStep = 26;
constexpr int kFirstEquipStep = 27;
constexpr int kFirstEquippedStep = 28;
constexpr int kSecondOpenStep = 34;
constexpr int kSecondEquipStep = 35;
constexpr int kSecondEquippedStep = 36;

// Slots are numbered from 1 as keys of the role's skill map, while the screen's arrays count from
// 0, so callers pass i + 1. Lookup by find leaves the map untouched; an empty slot gives null.
std::shared_ptr<Skill> slotSkill(const Role& role, int slot) {
    auto held = role.m_skills.find(slot);
    return held == role.m_skills.end() ? nullptr : held->second;
}

// A skill id is its colour times 100 plus its tier: 302 gives 302 / 100 = 3, blue, and 302 % 100 =
// 2, the second tier. The colour bounds keep an id such as 1001, whose quotient is 10, from
// passing as a first tier.
bool isTier(int skillId, int tier) {
    return skillId % 100 == tier && skillId / 100 >= 1 && skillId / 100 <= SkillScene::kColours;
}

}  // namespace

void SkillScene::resetEquipedSkill() {
    std::shared_ptr<Role> hero = role();
    for (int i = 0; i < kSlots; ++i) {
        std::shared_ptr<Skill> skill = hero ? slotSkill(*hero, i + 1) : nullptr;
        PopupSupport::show(m_sprFrame[i], skill != nullptr);
        if (!m_skillO[i]) continue;
        engine::SpriteFrame* frame = skill ? findFrame(skill->m_pic + ".png") : nullptr;
        if (skill) findFrame(skill->m_pic + "_l.png");
        // The empty-slot picture serves both a free slot and a skill whose own picture is not
        // found. When neither is found the sprite keeps what it showed before.
        if (!frame) frame = findFrame(kEmptySlotPicture);
        if (frame) m_skillO[i]->setDisplayFrame(frame);
    }
}

void SkillScene::selectSkill(int skillId) {
    // One popup at a time: while one is open, another call leaves it as it is, still showing its
    // first skill.
    if (!m_desc) {
        std::shared_ptr<Role> hero = role();
        if (SkillDesc* desc = SkillDesc::Load()) {
            desc->setSkill(skillId, hero, hero,
                           static_cast<SkillDescOp>(SkillDesc::getSkillDescOpState(skillId, hero)));
            desc->setPosition(kDescPosition);
            m_desc = desc;
            addChild(desc);
        }
    }
    int step = Tutorial::getTutorialStep();
    if (step == kFirstOpenStep) Tutorial::onSetTutorial(this, kFirstEquipStep);
    if (step == kSecondOpenStep) Tutorial::onSetTutorial(this, kSecondEquipStep);
}

void SkillScene::equipSkillSelected(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    std::shared_ptr<Role> hero = role();
    // The sender's tag is the slot number, 1 to 6; other tags and empty slots are ignored.
    int slot = item ? item->getTag() : 0;
    if (!hero || slot < 1 || slot > kSlots) return;
    if (std::shared_ptr<Skill> skill = slotSkill(*hero, slot)) selectSkill(skill->m_id);
}

void SkillScene::onDescClosed() {
    if (!m_desc) return;
    m_desc->removeFromParentAndCleanup(true);
    m_desc = nullptr;
}

bool SkillScene::needUnLock(int slotIndex) {
    // More than a test: for the locked slot it also opens the shop offer, so call it only when the
    // player really aims at that slot.
    if (slotIndex != kLockedSlotIndex || vipRank() >= kSixthSlotVipRank) return false;
    offerShop();
    return true;
}

void SkillScene::offerShop() {
    MessageBox3::onSetMessage(GameRes::resGetUIMessage("skillLock", true), this, true,
                              engine::CallFunc::create(this, &SkillScene::onShop), "", false);
}

void SkillScene::onDescOk(int skillId, int op) {
    // Closing does nothing when no popup is open, which lets drags and lackSkill come through here
    // as well.
    onDescClosed();
    if (op == kEquip) {
        equip(skillId);
    } else if (op == kUnequip) {
        unequip(skillId);
    }
}

void SkillScene::equip(int skillId) {
    setKeypadEnabled(true);
    std::shared_ptr<Role> hero = role();
    if (!hero) return;
    // An index of -1 means no slot was chosen, as after a tap on a tier. If the only slot the role
    // would then offer is the sixth and the VIP rank is below 2, the shop is offered and nothing
    // is equipped.
    if (m_touchIndex == -1 && hero->findEmptySlot() == kLockedSlotIndex + 1 &&
        vipRank() < kSixthSlotVipRank) {
        offerShop();
        return;
    }
    SlotChange change;
    change.skillId = skillId;
    // Index 2 becomes slot 3; 0 leaves the choice of slot to the role.
    int target = m_touchIndex == -1 ? 0 : m_touchIndex + 1;
    // The former holder must be read before equipSkillById changes the slot, or undo would have
    // nothing to put back.
    if (target != 0) change.skill = slotSkill(*hero, target);
    // The role changes before the report goes out because the report carries the slot returned
    // here.
    change.slot = hero->equipSkillById(skillId, target);
    sendSlotChange("euipSkill", change);
    resetEquipedSkill();

    int step = Tutorial::getTutorialStep();
    if ((step == kFirstOpenStep || step == kFirstEquipStep) && isTier(skillId, 1))
        Tutorial::onSetTutorial(this, kFirstEquippedStep);
    if (step == kSecondOpenStep || step == kSecondEquipStep) {
        if (isTier(skillId, 2)) Tutorial::onSetTutorial(this, kSecondEquippedStep);
        onTutorialSkillSceneToLevel3();
    }
}

void SkillScene::unequip(int skillId) {
    std::shared_ptr<Role> hero = role();
    if (!hero) return;
    SlotChange change;
    change.equip = false;
    change.skillId = skillId;
    // The slot and the skill are noted before the role lets go of it; the shared pointer keeps the
    // skill for undo. If no slot holds the id, the slot stays 0 and undo does nothing.
    for (const auto& [slot, skill] : hero->m_skills) {
        if (skill && skill->m_id == skillId) {
            change.slot = slot;
            change.skill = skill;
            break;
        }
    }
    sendSlotChange("unEuipSkill", change);
    hero->uneuipSkill(skillId);
    resetEquipedSkill();
}

void SkillScene::sendSlotChange(const char* method, const SlotChange& change) {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest request(WebRequest::Host::Game, kGameService, method);
    request.field("uid", logic ? logic->getUserId() : std::string()).field("skillId", change.skillId);
    if (change.equip) request.field("slot", change.slot);
    // The change is captured by copy, since the caller's local is gone by the time a later answer
    // arrives.
    request.send(this, [this, change](WebAnswer& answer) { onSlotChangeResult(answer, change); });
}

// No overlay waits for these answers: a failure shows its box here, and a
// change the server did not make is taken back.
void SkillScene::onSlotChangeResult(WebAnswer& answer, const SlotChange& change) {
    if (answer.failed() || !answer.root()) {
        WebAnswer::showMessage("TransferringError1", this);
        undo(change);
        return;
    }
    int result = 0;
    const TiXmlElement* learnt = learnResult(answer, result);
    if (!learnt) return;
    if (result != 0) {
        WebAnswer::showMessage(result == 1 ? "LearnMagicError1" : "SystemError", this);
        undo(change);
        return;
    }
    // The answer's levels and points go into the role first; the calls after it redraw from them.
    applyLearnt(learnt);
    setAttributeLevel();
    resetSp();
    selectMagic(m_selectedMagic);
    resetEquipedSkill();
}

// Takes back a change only if the slot is still as that change left it, so a later move by the
// player wins. Say 101 replaced 102 in slot 3: if slot 3 still holds 101, it is taken off and 102
// returns, unless the role already has 102 equipped. A skill taken off returns only to a slot that
// is still empty.
void SkillScene::undo(const SlotChange& change) {
    std::shared_ptr<Role> hero = role();
    if (!hero || change.slot == 0) return;
    std::shared_ptr<Skill> now = slotSkill(*hero, change.slot);
    if (change.equip) {
        if (!now || now->m_id != change.skillId) return;
        hero->uneuipSkill(change.skillId);
        if (change.skill && !hero->findSkill(change.skill->m_id, true))
            hero->equipSkill(change.skill, change.slot);
    } else if (!now && change.skill && !hero->findSkill(change.skillId, true)) {
        hero->equipSkill(change.skill, change.slot);
    }
    resetEquipedSkill();
}

void SkillScene::lackSkill() {
    std::shared_ptr<Role> hero = role();
    if (!hero) return;
    // The ids are gathered first, so the scan of the slots is finished before unequipping changes
    // them.
    std::vector<int> lost;
    for (int slot = 1; slot <= kSlots; ++slot) {
        std::shared_ptr<Skill> skill = slotSkill(*hero, slot);
        if (!skill || skill->m_id / 100 != m_selectedMagic) continue;
        // Tier entries count from 0: skill 302 looks up index 1 of colour 3.
        const TiXmlElement* entry = tierEntry(m_selectedMagic, skill->m_id % 100 - 1);
        // The learnt level counts here, not the pending one. A level equal to the tier's cost
        // keeps the skill: with cost 10, level 10 stays and level 9 loses it.
        if (entry && hero->getAttributeLevel(m_selectedMagic) < tierCost(entry)) lost.push_back(skill->m_id);
    }
    // Each lost skill is unequipped and reported by its own request.
    for (int skillId : lost) onDescOk(skillId, kUnequip);
}

// ---- Touches ----

bool SkillScene::holds(engine::Node* node, engine::Touch* touch) {
    if (!node || !node->getParent()) return false;
    // A bounding box is expressed in the parent's coordinates, so the touch is converted to the
    // parent's space, not the node's own.
    return node->getBoundingBox().containsPoint(node->getParent()->convertTouchToNodeSpace(touch));
}

void SkillScene::clearDragSprite() {
    if (!m_dragSprite) return;
    m_dragSprite->removeFromParentAndCleanup(true);
    m_dragSprite = nullptr;
}

bool SkillScene::onTouchBegan(engine::Touch* touch) {
    m_dragging = false;
    m_touchStart = convertTouchToNodeSpace(touch);
    // Any tier tile takes the touch, reached or not, since a tap opens its description; whether it
    // may be dragged is decided in onTouchMoved.
    for (int i = 0; i < kTiers; ++i) {
        if (!holds(m_learnSkill[i].get(), touch)) continue;
        m_touchIndex = i;
        m_touchFromSlot = false;
        return true;
    }
    std::shared_ptr<Role> hero = role();
    for (int i = 0; i < kSlots; ++i) {
        // The order of the tests matters: needUnLock runs only once the slot is known to be hit,
        // otherwise every touch elsewhere would offer the shop. Empty slots do not take the touch.
        if (!holds(m_skillO[i].get(), touch) || needUnLock(i) || !hero || !slotSkill(*hero, i + 1)) continue;
        m_touchIndex = i;
        m_touchFromSlot = true;
        return true;
    }
    m_touchIndex = -1;
    return false;
}

void SkillScene::onTouchMoved(engine::Touch* touch) {
    engine::Point at = convertTouchToNodeSpace(touch);
    if (m_touchIndex == -1 || at.distance(m_touchStart) <= kDragDistance) return;
    // Stays set until the next touch begins, so a finger that returns to its start still ends a
    // drag, not a tap.
    m_dragging = true;
    if (!m_dragSprite) {
        engine::Sprite* source = nullptr;
        if (m_touchFromSlot) {
            source = m_skillO[m_touchIndex].get();
        } else {
            const TiXmlElement* entry = tierEntry(m_selectedMagic, m_touchIndex);
            std::shared_ptr<Role> hero = role();
            int cost = entry ? tierCost(entry) : 0;
            // Only a learnt tier, which the pending levels leave reached.
            if (!entry || !hero || hero->getAttributeLevel(m_selectedMagic) < cost ||
                getMagicValue(0) < cost) {
                // Giving up the index makes the rest of this touch, its end included, do nothing.
                m_touchIndex = -1;
                return;
            }
            source = m_learnSkill[m_touchIndex].get();
        }
        engine::Audio::getInstance()->playEffect(kDragSound);
        // The dragged picture is a new sprite sharing the source's texture and rectangle; the tile
        // or slot itself stays in place.
        m_dragSprite = source
                           ? engine::Sprite::createWithTexture(source->getTexture(), source->getTextureRect())
                           : engine::Sprite::create();
        addChild(m_dragSprite.get(), kDragZOrder);
    }
    m_dragSprite->setPosition(at);
}

void SkillScene::onTouchEnded(engine::Touch* touch) {
    // Done before the early returns, so no way out leaves the dragged picture on screen.
    clearDragSprite();
    if (m_touchIndex == -1) return;
    std::shared_ptr<Role> hero = role();
    if (!hero) return;
    if (m_touchFromSlot) {
        std::shared_ptr<Skill> skill = slotSkill(*hero, m_touchIndex + 1);
        if (!skill) return;
        // An equipped skill dragged past the threshold is unequipped wherever it is released, even
        // over a slot.
        if (m_dragging) {
            onDescOk(skill->m_id, kUnequip);
        } else {
            PopupSupport::playButtonSound();
            selectSkill(skill->m_id);
        }
        return;
    }
    const TiXmlElement* entry = tierEntry(m_selectedMagic, m_touchIndex);
    int skillId = xml::intOr(entry, "skillId", 0);
    if (!m_dragging) {
        // A tap counts only if the finger lifts on the tile where it went down.
        if (!entry || !holds(m_learnSkill[m_touchIndex].get(), touch)) return;
        PopupSupport::playButtonSound();
        // Cleared before the popup opens: its equip button then finds no chosen slot and lets the
        // role pick one, instead of reading the tier's index as a slot.
        m_touchIndex = -1;
        selectSkill(skillId);
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!holds(m_skillO[i].get(), touch)) continue;
        engine::Audio::getInstance()->playEffect(kDragSound);
        if (!entry) continue;
        // A skill that is already equipped is not placed a second time.
        if (hero->findSkill(skillId, true)) return;
        // From here the index means the slot dropped on, no longer the tier; equip reads it, so it
        // must be set before onDescOk.
        m_touchIndex = i;
        if (!needUnLock(i)) onDescOk(skillId, kEquip);
        return;
    }
}

void SkillScene::onTouchCancelled(engine::Touch*) {
    // Only the picture goes; a cancelled drag changes no slot and sends no report.
    clearDragSprite();
}
