#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

struct AvengeData;

// One row of the records tab, from the layout "AvengeItem": a PvP battle
// seen from the player's side (the opponent's name, class and level, a win
// or loss mark, the kind of battle in its colour, what it gained or cost
// and how long ago it was). Where another player attacked the player and
// won, and the player has not avenged it, its button calls the records
// screen's revenge.
class AvengeItem : public engine::Sprite,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    enum Action { kNoAction = 0, kAvenge = 2, kLootBack = 3 };

    static constexpr const char* kWinMark = "ul_shenglibiaozhi.png";
    static constexpr const char* kLossMark = "ul_shengbaibiaozhi.png";
    static constexpr engine::Color3B kDuelColour{95, 127, 247};
    static constexpr engine::Color3B kChallengeColour{198, 45, 248};
    static constexpr engine::Color3B kLootColour{255, 255, 0};

    static AvengeItem* create();
    // Reads the layout "AvengeItem"; its loader is registered by
    // Avenge::Load().
    static AvengeItem* Load();

    // Fills the row from the record; a null record, or one the player took
    // no part in, leaves it as loaded.
    void setAvengeItem(const std::shared_ptr<const AvengeData>& record);

    // The experience a loot of a level-L victim's card training takes: the
    // role's and the cards' (culNum cards), in single precision as the game
    // server computes them.
    static int lootedRoleExp(int level);
    static int lootedCardExp(int level, int culNum);
    // "1min ago" .. "2y ago": the time from the battle to now; empty for a
    // time that does not parse.
    static std::string timePassed(const std::string& battleTime);

    const std::string& getOpponent() const { return m_opponent; }
    int getAction() const { return m_action; }
    engine::LabelTTF* getUserName() const { return m_labUserName.get(); }
    engine::LabelBMFont* getMode() const { return m_lbbmMode.get(); }
    engine::LabelTTF* getTimePass() const { return m_labTimePass.get(); }
    engine::LabelBMFont* getLevel() const { return m_lbbmLv.get(); }
    engine::LabelTTF* getScoreMsg() const { return m_labScoreMsg.get(); }
    engine::Sprite* getState() const { return m_sprState.get(); }
    engine::Sprite* getPic() const { return m_sprPic.get(); }
    engine::ControlButton* getAvengeButton() const { return m_btnAvenge.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Calls the records screen's revenge for the row's action.
    void onAvenge(engine::Ref* sender);

protected:
    AvengeItem() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labUserName;
    engine::RefPtr<engine::LabelBMFont> m_lbbmMode;
    engine::RefPtr<engine::LabelTTF> m_labTimePass;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::LabelTTF> m_labScoreMsg;
    engine::RefPtr<engine::Sprite> m_sprState;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::ControlButton> m_btnAvenge;

    std::string m_opponent;
    int m_action = kNoAction;
};

class AvengeItemLoader : public engine::NodeLoaderFor<AvengeItem, engine::SpriteLoader> {
public:
    static AvengeItemLoader* loader() { return engine::create<AvengeItemLoader>(); }
};
