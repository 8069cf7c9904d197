#pragma once

#include <string>

#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class TiXmlDocument;
class TiXmlElement;

// A notice or rules text from the game server (the hub's news, the rules of
// the event map, the spire, duels, guild battles and activities): its
// paragraphs, each with its own size and colour, one under the other in a
// scroll area 330 wide. The screen that fetched the notice keeps the popup
// and shows or hides it; while visible it claims every touch its area and
// button leave.
class OperationNotice : public engine::Touchable<engine::Sprite>,
                        public engine::MemberAssigner,
                        public engine::SelectorResolver,
                        public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kControlPriority = -11;
    static constexpr float kWidth = 330;
    static constexpr float kMaxHeight = 330;
    // Where the top of the scroll area sits, and its left edge.
    static constexpr float kAreaTop = 220;
    static constexpr float kAreaLeft = -42;
    static constexpr float kDefaultFontSize = 24;
    static constexpr const char* kFont = "SimHei";

    static OperationNotice* create();
    static OperationNotice* Load();

    // Lays the notice document out; a document without a root or without a
    // "Notice" block changes nothing but the title.
    void SetNotice(TiXmlDocument& doc, std::string title);
    // A list of the caller's that SetNotice fills (and resizes and moves)
    // instead of the popup's own.
    void setScrollView(engine::ScrollView* scroll) { m_scroll = scroll; }
    // Hides the popup (true) or shows it (false), also for a notice that
    // arrives later.
    void setNoticeClose(bool closed);
    // One paragraph as a label of its size and colour.
    engine::LabelTTF* ReadXmlFont(const TiXmlElement* element);
    // Wraps a label to 330 wide, hanging from its top-left corner.
    void ReSizeTTF(engine::LabelTTF* label);

    bool isNoticeClosed() const { return m_closed; }
    engine::ScrollView* getScrollArea() const { return m_scroll.get(); }
    // The paragraphs' node inside the scroll area, or null before a notice.
    engine::Node* getParagraphs() const { return m_paragraphs.get(); }
    engine::ControlButton* getOkButton() const { return m_btnNoticeOk.get(); }
    engine::LabelBMFont* getTheme() const { return m_lbmTheme.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onNoticeOk(engine::Ref* sender);

protected:
    OperationNotice() = default;

private:
    engine::RefPtr<engine::ControlButton> m_btnNoticeOk;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnNoticeOk;
    engine::RefPtr<engine::LabelBMFont> m_lbmTheme;

    bool m_closed = false;
    engine::RefPtr<engine::ScrollView> m_scroll;
    engine::RefPtr<engine::Node> m_paragraphs;
};
