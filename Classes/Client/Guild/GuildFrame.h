#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class TiXmlElement;
class WebAnswer;

// The guild window the chat panel shows on its guild tab, read from the
// layout "Guild". Its four tabs are its pages: the members of the player's
// guild, the guild centre, the settings and the list of all guilds with
// the create button. Without a guild only the list can be chosen. The list
// answer also keeps the player's guild record in the client logic.
//
// The page area "scrollViewGuild" is a direct child of the window, so a
// row in it has the window as its third ancestor (the member rows look for
// it there).
class GuildFrame : public engine::Touchable<engine::Sprite>,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    enum Page { kMembers = 1, kCentre = 2, kSettings = 3, kGuildList = 4 };
    static constexpr int kPages = 4;
    static constexpr int kTouchPriority = -10;
    static constexpr int kCreatePriority = -11;
    static constexpr int kListPriority = -140;
    static constexpr int kBrightCaption = 255;
    static constexpr int kDimmedCaption = 120;
    static constexpr float kGuildRowHeight = 155;
    static constexpr float kGuildRowOffset = 20;
    static constexpr float kMemberRowHeight = 100;
    // Every member row shows the time passed since this as its last login.
    static constexpr const char* kMemberLastLogin = "2015-06-10 18:30:00";
    static const engine::Point kCentrePosition;
    static const engine::Point kSettingPosition;
    static const engine::Point kCreatePosition;

    // The window whose layout was read last; null once it is gone.
    static engine::WeakRef<GuildFrame> s_ins;

    static GuildFrame* create();
    // Registers the loader and reads the layout; not yet added anywhere.
    static GuildFrame* Load();

    void selectPage(int page);
    // Asks for the guild list (page 4).
    void refreshGuild();
    // Asks for the members of the player's guild (page 1).
    void refreshMenber();
    // Dims every caption, unselects every tab and empties the page area.
    void clearUpPage();
    // Whether the touch lies on the visible part of the page area.
    virtual bool checkInScrollView(engine::Touch* touch);

    // Puts a row's lower left corner at (0, y) of the page area, whatever
    // its anchor (the chat rows turn about their middle).
    static void placeRow(engine::Node* row, float y);

    int getCurrentPage() const { return m_currentPage; }
    // Tests build a bare window on a page.
    void setCurrentPage(int page) { m_currentPage = page; }
    const engine::Size& getPageSize() const { return m_pageSize; }

    engine::ScrollView* getScrollViewGuild() const { return m_scrollViewGuild.get(); }
    engine::MenuItem* getTab(int page) const { return m_menuItemGuildOp[page - 1].get(); }
    engine::LabelBMFont* getTabCaption(int page) const { return m_labGuildOp[page - 1].get(); }
    engine::ControlButton* getBtnCreateGuild() const { return m_btnCreateGuild.get(); }
    engine::LabelBMFont* getLabCreate() const { return m_labCreate.get(); }
    engine::LabelBMFont* getLbbmTheme() const { return m_lbbmTheme.get(); }
    engine::LabelTTF* getLabGuildName() const { return m_labGuildName.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onGuildOp(engine::Ref* sender);
    void onCreateGuild(engine::Ref* sender);

    void getGuildListResult(WebAnswer& answer);
    void getGuildMemberResult(WebAnswer& answer);
    // The answer to the member popup's kick.
    void kickOffResult(WebAnswer& answer);

protected:
    GuildFrame() = default;

private:
    void showTab(int page);
    void showCreateButton();
    // Fits the content to n rows and shows its upper end.
    void fitRows(int rows, float rowHeight);
    void readMyGuild(const TiXmlElement* myGuild);

    engine::RefPtr<engine::LabelBMFont> m_lbbmTheme;
    engine::RefPtr<engine::LabelBMFont> m_labGuildOp[kPages];
    engine::RefPtr<engine::MenuItem> m_menuItemGuildOp[kPages];
    engine::RefPtr<engine::ControlButton> m_btnCreateGuild;
    engine::RefPtr<engine::LabelBMFont> m_labCreate;
    engine::RefPtr<engine::ScrollView> m_scrollViewGuild;
    engine::RefPtr<engine::LabelTTF> m_labGuildName;

    int m_currentPage = 0;
    engine::Size m_pageSize;
};
