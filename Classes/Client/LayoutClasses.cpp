/*
 * Maps the class names that layouts use to the C++ classes behind them, through one constant
 * table. Registration and the list of names both walk that table from top to bottom, so a class
 * added as a row appears in both with no other change here. A row carries a ready instantiation of
 * registerClass for its class and loader, which lets one loop handle unrelated types. Registration
 * has to run before a layout that names one of these classes is read.
 */
#include "Client/LayoutClasses.h"

#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/MyMessageBox.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/Dayly/DaylySign.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "Client/MainScene/MainScene.h"
#include "Client/CommonUI/PvP.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskRewardItem.h"
#include "platform/layout.h"

using engine::LayerLoader;
using engine::LoaderOption;
using engine::NodeLoader;
using engine::NodeLoaderLibrary;
using engine::registerClass;
using engine::SpriteLoader;

namespace {

// The option comes last and has a default, so a row may stop after the function pointer, as "Bar"
// does; "Card" and "Body" spell it out.
struct Row {
    const char* name;
    // The class and loader types are fixed in the instantiation the pointer refers to; name,
    // option and library are what remains to pass at run time.
    void (*add)(const std::string& name, LoaderOption option, NodeLoaderLibrary* library);
    // The card and the body run the timelines of the layout they come from.
    LoaderOption option = LoaderOption::None;
};

// Names as the layouts spell them; "diffcultChose" and "newRegisterLogin"
// are written so.
const Row kRows[] = {
    {"Card", &registerClass<CreatureCard, NodeLoader>, LoaderOption::HandAnimationManager},
    {"Body", &registerClass<CardBodyUI, SpriteLoader>, LoaderOption::HandAnimationManager},
    {"Bar", &registerClass<HpBar, SpriteLoader>},
    {"SmallHead", &registerClass<SmallHead, NodeLoader>},
    {"VelmoraMessageBox", &registerClass<MyMessageBox, SpriteLoader>},
    {"MessageBox2", &registerClass<MessageBox2, LayerLoader>},
    {"MessageBox3", &registerClass<MessageBox3, LayerLoader>},
    {"ExitBox", &registerClass<ExitBox, LayerLoader>},
    {"RoleInfoView", &registerClass<RoleInfoView, SpriteLoader>},
    {"Transferring", &registerClass<Transferring, LayerLoader>},
    {"newRegisterLogin", &registerClass<NewRegisterLogin, LayerLoader>},
    {"Tutorial", &registerClass<Tutorial, LayerLoader>},
    {"RewardItem", &registerClass<RewardItem, LayerLoader>},
    {"ItemTips", &registerClass<ItemTips, SpriteLoader>},
    {"ServerSelect", &registerClass<ServerSelect, LayerLoader>},
    {"PvP", &registerClass<PvP, LayerLoader>},
    {"BuffView", &registerClass<BuffView, SpriteLoader>},
    {"MainScene", &registerClass<MainScene, LayerLoader>},
    {"OperationNotice", &registerClass<OperationNotice, SpriteLoader>},
    {"DaylySign", &registerClass<DaylySign, SpriteLoader>},
    {"diffcultChose", &registerClass<DiffcultyChose, SpriteLoader>},
    {"FirstRecharge", &registerClass<FirstRecharge, LayerLoader>},
    {"Present", &registerClass<Present, SpriteLoader>},
    {"SkillDesc", &registerClass<SkillDesc, SpriteLoader>},
    {"TaskItem", &registerClass<TaskItem, SpriteLoader>},
    {"TaskRewardItem", &registerClass<TaskRewardItem, SpriteLoader>},
    {"Config", &registerClass<Config, SpriteLoader>},
};

}  // namespace

// The library pointer goes on to the registrations unchanged, null included, so the fallback to
// the shared library is not made here.
void LayoutClasses::registerAll(NodeLoaderLibrary* library) {
    for (const Row& row : kRows) row.add(row.name, row.option, library);
}

// Reads the table and not a library, so the result is the same whether or not registerAll() has
// run. The list is built anew for the caller, who may change it.
std::vector<std::string> LayoutClasses::names() {
    std::vector<std::string> names;
    for (const Row& row : kRows) names.emplace_back(row.name);
    return names;
}
