#pragma once

#include <memory>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class Role;
class Skill;
class SkillDesc;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Scene;
}

// The skill screen, read from the layout "skill": the hero's five skill
// colours (1 white, 2 red, 3 blue, 4 green, 5 dark; a hero's own colour is
// its class), the point editor that adds or removes levels of the shown
// colour before they are learnt, the ten skill tiers of that colour, and
// the six skill slots the hero casts from in battle.
//
// Pending levels belong to the shown colour only and are sent with
// "learnMagic"; a step from level L costs L / 10 + 1 points, one more off
// the hero's own colour. A tier whose level is learnt is dragged onto a
// slot (or equipped from its description popup); an equipped skill dragged
// off its slot is unequipped. Equip and unequip change the role at once and
// are reported to the game server; a failed or refused report takes the
// change back. The sixth slot opens at VIP rank 2.
//
// The tutorial sends a new player through the screen twice (steps 24-28 and
// 32-36); the second visit ends in the third campaign level's battle.
class SkillScene : public engine::Layer,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public engine::NodeLoadedListener {
public:
    static constexpr int kColours = 5;
    static constexpr int kTiers = 10;
    static constexpr int kSlots = 6;
    static constexpr int kLockedSlotIndex = 5;
    static constexpr int kSixthSlotVipRank = 2;
    static constexpr int kMaxLevel = 50;
    static constexpr int kTouchPriority = 10;
    static constexpr int kDragZOrder = 20;
    // A touch moved further than this from where it began is a drag.
    static constexpr float kDragDistance = 15;
    static const engine::Point kDescPosition;
    static const engine::Color3B kTabColour;
    static const engine::Color3B kTabSelectedColour;
    static const engine::Color3B kUnreachedColour;
    static const engine::Color3B kPendingColour;
    static const engine::Color3B kReachedColour;
    static constexpr const char* kEmptySlotPicture = "n_xiedaijineng_di.png";
    static constexpr const char* kDragSound = "soundeff/soundeff_0021.mp3";
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    // The third tutorial level, entered after the second visit.
    static constexpr int kLevel3Difficulty = 1;
    static constexpr int kLevel3MapId = 10103;
    static constexpr int kLevel3 = 3;

    static SkillScene* create();
    // Registers the screen's class and reads the layout "skill".
    static SkillScene* Load();
    // A new scene holding Load()'s screen; the caller pushes or replaces it.
    static engine::Scene* scene();

    // Colour levels and the point editor.
    void selectMagic(int colour);
    // Drops the pending points and redraws from the role.
    void resetRole();
    // The learnt level of the shown colour plus the pending levels.
    int getMagicValue(int unused) const;
    int getMagicTempAddValue(int colour) const;
    // The price of one step up from the effective level.
    int getCost() const;
    // The first tier above the effective level; 0 when none is.
    int getNextSkillCost() const;
    // The tier below the highest one the effective level reaches; 0 when
    // fewer than two are reached.
    int getLastSkillCost() const;
    void resetSp();
    void resetLableText();
    void ResetSkillView();
    void checkPntBtnState();
    void setAttributeLevel();
    void createAtlasLv();
    // The shop, offered by the sixth slot's lock.
    void onShop();

    // Slots and equipping.
    void resetEquipedSkill();
    void selectSkill(int skillId);
    void equipSkillSelected(engine::Ref* sender);
    // Called by the description popup: close, and its button's operation
    // (1 equip, 2 unequip).
    virtual void onDescClosed();
    virtual void onDescOk(int skillId, int op);
    // True, after offering the shop, for the sixth slot below VIP rank 2.
    bool needUnLock(int slotIndex);
    // Unequips the shown colour's skills whose tier its level no longer
    // reaches.
    void lackSkill();

    // The player's buttons.
    void onAddAttribute(engine::Ref* sender);
    void onResetSkill(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onAdd(engine::Ref* sender);
    void onSub(engine::Ref* sender);
    void onAddEx(engine::Ref* sender);
    void onSubEx(engine::Ref* sender);
    void onSkillMenu(engine::Ref* sender);
    void keyBackClicked() override;

    // The third tutorial level: enter its map, take its first step, start
    // its battle; one busy overlay from the entry to the step's answer.
    void onTutorialSkillSceneToLevel3();
    void onLevel3ToGo();
    void onBattleBegin();

    // What the player sees, for tests.
    int getSelectedMagic() const { return m_selectedMagic; }
    int getPendingLevels() const { return m_tempAdd; }
    int getPendingCost() const { return m_tempCost; }
    bool isPending() const { return m_pending; }
    SkillDesc* getDesc() const { return m_desc.get(); }
    engine::Sprite* getDragSprite() const { return m_dragSprite.get(); }
    int getTouchedIndex() const { return m_touchIndex; }
    bool isLockedForTutorial() const { return m_tutorialLocked; }
    engine::LabelAtlas* getLevelDigits(int style) const;
    engine::ControlButton* getButton(const std::string& name) const;
    engine::LabelBMFont* getLabel(const std::string& name) const;
    engine::LabelBMFont* getTierTitle(int tier) const { return m_learnTitle[tier - 1].get(); }
    engine::LabelBMFont* getTierNeed(int tier) const { return m_lbbmNeedLv[tier - 1].get(); }
    engine::Sprite* getTierTile(int tier) const { return m_learnSkill[tier - 1].get(); }
    engine::Sprite* getSlotPicture(int slot) const { return m_skillO[slot - 1].get(); }
    engine::Sprite* getSlotFrame(int slot) const { return m_sprFrame[slot - 1].get(); }
    engine::MenuItemImage* getTab(int colour) const { return m_menuItem[colour - 1].get(); }
    engine::LabelBMFont* getTabLabel(int colour) const { return m_lbbmMenuItem[colour - 1].get(); }
    engine::Sprite* getTheme() const { return m_sprTheme.get(); }
    engine::LabelTTF* getColourDesc() const { return m_labSkillDesc.get(); }
    engine::Node* getLock() const { return m_skillLock6.get(); }
    engine::Node* getLockVip() const { return m_skillLock6Vip.get(); }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    SkillScene() = default;

private:
    // A slot change made before the game server answered it, to be taken
    // back when the server does not make it.
    struct SlotChange {
        bool equip = true;
        int skillId = 0;
        int slot = 0;
        // Equip: the skill that held the slot; unequip: the skill taken off.
        std::shared_ptr<Skill> skill;
    };
    enum class LearnAnswer { Learn, SlotChange };

    static std::shared_ptr<Role> role();
    static int vipRank();
    int heroColour() const;
    int freePoints() const;
    // The price of the step up from level L of the shown colour.
    int stepCost(int level) const;
    void addOneLevel();
    void removeOneLevel();
    // The pending values changed: the tutorial's editor steps and a redraw.
    void pendingChanged();
    static const TiXmlElement* tierEntry(int colour, int index);
    static int tierCost(const TiXmlElement* entry);
    void showTabSelected(int colour);
    void applyTutorialOnShow();
    void setTutorialLock(bool locked);
    void offerShop();
    // Whether the point lies in the node's bounding box.
    static bool holds(engine::Node* node, engine::Touch* touch);
    void equip(int skillId);
    void unequip(int skillId);
    void sendSlotChange(const char* method, const SlotChange& change);
    void undo(const SlotChange& change);
    void clearDragSprite();

    void onAddAttributeResult(WebAnswer& answer);
    void onSlotChangeResult(WebAnswer& answer, const SlotChange& change);
    // "LearnMagicResult" with its result; null without either.
    static const TiXmlElement* learnResult(WebAnswer& answer, int& result);
    // The levels and points the result carries; missing ones stay.
    void applyLearnt(const TiXmlElement* result);
    void onResetSkillResult(WebAnswer& answer);
    void onTutorialSkillSceneToLevel3Result(WebAnswer& answer);
    void onLevel3ToGoResult(WebAnswer& answer);

    // Layout members.
    engine::RefPtr<engine::LabelBMFont> m_lbbmTheme;
    engine::RefPtr<engine::LabelBMFont> m_labBMSkillPoint;
    engine::RefPtr<engine::Sprite> m_sprTheme;
    engine::RefPtr<engine::LabelTTF> m_labSkillDesc;
    engine::RefPtr<engine::ControlButton> m_btnReset;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnReset;
    engine::RefPtr<engine::ControlButton> m_btnLearn;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnLearn;
    engine::RefPtr<engine::ControlButton> m_skillBtnOnClose;
    engine::RefPtr<engine::Node> m_skillLock6;
    engine::RefPtr<engine::Node> m_skillLock6Vip;
    engine::RefPtr<engine::Sprite> m_sprFrame[kSlots];
    engine::RefPtr<engine::Sprite> m_skillO[kSlots];
    engine::RefPtr<engine::Sprite> m_learnSkill[kTiers];
    engine::RefPtr<engine::LabelBMFont> m_learnTitle[kTiers];
    engine::RefPtr<engine::LabelBMFont> m_lbbmNeedLv[kTiers];
    engine::RefPtr<engine::LabelBMFont> m_labBMSkill1;
    engine::RefPtr<engine::MenuItemImage> m_menuItem[kColours];
    engine::RefPtr<engine::LabelBMFont> m_lbbmMenuItem[kColours];
    engine::RefPtr<engine::ControlButton> m_btnAdd;
    engine::RefPtr<engine::ControlButton> m_btnSub;
    engine::RefPtr<engine::ControlButton> m_btnAddEx;
    engine::RefPtr<engine::ControlButton> m_btnSubEx;
    engine::RefPtr<engine::LabelTTF> m_labMagicLv;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCost;

    // State.
    int m_selectedMagic = -1;
    int m_tempAdd = 0;
    int m_tempCost = 0;
    bool m_pending = false;
    engine::RefPtr<SkillDesc> m_desc;
    int m_touchIndex = -1;
    bool m_touchFromSlot = false;
    bool m_dragging = false;
    engine::Point m_touchStart;
    engine::RefPtr<engine::Sprite> m_dragSprite;
    engine::RefPtr<engine::LabelAtlas> m_levelNormal;
    engine::RefPtr<engine::LabelAtlas> m_levelUp;
    engine::RefPtr<engine::LabelAtlas> m_levelDown;
    bool m_tutorialLocked = false;
    // The overlay from the third level's entry to its first step's answer.
    int m_level3Ticket = 0;
};
