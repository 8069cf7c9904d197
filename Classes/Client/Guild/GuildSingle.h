#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class WebAnswer;

// One guild of the guild window's list, read from the layout
// "GuildSingle": name, master, member count and declaration. A player
// without a guild taps it to ask to join; a finger that moves is scrolling
// the list and asks nothing.
class GuildSingle : public engine::Touchable<engine::Sprite>,
                    public engine::MemberAssigner,
                    public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kMemberCap = 20;
    // A finger that moves further than this is scrolling, not tapping.
    static constexpr float kTapSlop = 50;
    // The tap rectangle: from the row's middle, 80 down and 140 high.
    static constexpr float kTapBelowMiddle = 80;
    static constexpr float kTapHeight = 140;

    static GuildSingle* create();
    // Registers the loader and reads the layout.
    static GuildSingle* Load();

    void setGuildInfo(int guildId, const std::string& guildName, const std::string& masterName,
                      int currentNumber, const std::string& word);
    // Asks the player, then sends the join request.
    void requestJoinGuild();
    // OK of the question.
    void onJoinConfirmed();

    int getGuildId() const { return m_guildId; }
    const std::string& getGuildName() const { return m_guildName; }
    bool isArmed() const { return m_armed; }
    engine::LabelTTF* getLabName() const { return m_labName.get(); }
    engine::LabelTTF* getLabMaster() const { return m_labMaster.get(); }
    engine::LabelTTF* getLabWord() const { return m_labWord.get(); }
    engine::LabelBMFont* getBmlMemberNum() const { return m_bmlMemberNum.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void requestJoinGuildResult(WebAnswer& answer);

protected:
    GuildSingle() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelBMFont> m_bmlRank;
    engine::RefPtr<engine::LabelBMFont> m_bmlLv;
    engine::RefPtr<engine::LabelBMFont> m_bmlPower;
    engine::RefPtr<engine::LabelBMFont> m_bmlMaster;
    engine::RefPtr<engine::LabelTTF> m_labMaster;
    engine::RefPtr<engine::LabelBMFont> m_bmlMemberNum;
    engine::RefPtr<engine::LabelTTF> m_labWord;

    int m_guildId = 0;
    std::string m_guildName;
    std::string m_masterName;
    int m_currentNumber = 0;
    std::string m_word;
    bool m_armed = false;
    engine::Point m_start;
};
