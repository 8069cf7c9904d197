#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class TiXmlElement;
class WebAnswer;

// The modal guild-battle information popup, read from the layout
// "GuildBattleInfo": the board of members by the battle points of the
// cards they sent (at most 201, the strongest at the top) and the event
// log of the player's guild, one coloured line per event.
class GuildBattleInfo : public engine::Touchable<engine::Sprite>,
                        public engine::MemberAssigner,
                        public engine::SelectorResolver,
                        public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -150;
    static constexpr int kControlPriority = -151;
    // The board stops once it holds more than this many members.
    static constexpr size_t kBoardLimit = 200;
    static constexpr float kRowHeight = 100;
    static constexpr float kRowOffsetX = 95;
    static constexpr float kLineFontSize = 18;

    static GuildBattleInfo* create();
    // Registers the loaders and reads the layout; both lists are asked for.
    static GuildBattleInfo* Load();

    void getRank();
    void getInfo();
    // The text and colour of one event line; false when the line keeps the
    // label's default colour.
    static bool eventLine(const TiXmlElement& event, std::string& text, engine::Color3B& colour);

    engine::ScrollView* getBoard() const { return m_scrollView.get(); }
    engine::ScrollView* getLog() const { return m_scrollViewInfo.get(); }
    engine::ControlButton* getBtnClose() const { return m_btnClose.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);
    void getRankResult(WebAnswer& answer);
    void getInfoResult(WebAnswer& answer);

protected:
    GuildBattleInfo() = default;

private:
    engine::RefPtr<engine::ScrollView> m_scrollView;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::LabelBMFont> m_bmlInfoTitle;
    engine::RefPtr<engine::ScrollView> m_scrollViewInfo;
};
