#include "Client/LayoutClasses.h"

#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/Dayly/DaylySign.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvP.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskRewardItem.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/SpriteLoader.h"

using engine::LayerLoader;
using engine::NodeLoader;
using engine::NodeLoaderLibrary;
using engine::SpriteLoader;

namespace {

struct Row {
    const char* name;
    void (*add)(const std::string& name, NodeLoaderLibrary* library);
};

// Names as the layouts spell them; "diffcultChose" and "newRegisterLogin"
// are written so.
const Row kRows[] = {
    {"newRegisterLogin", &LayoutClasses::add<NewRegisterLogin, LayerLoader>},
    {"ServerSelect", &LayoutClasses::add<ServerSelect, LayerLoader>},
    {"PvP", &LayoutClasses::add<PvP, LayerLoader>},
    {"MainScene", &LayoutClasses::add<MainScene, LayerLoader>},
    {"DaylySign", &LayoutClasses::add<DaylySign, SpriteLoader>},
    {"diffcultChose", &LayoutClasses::add<DiffcultyChose, SpriteLoader>},
    {"FirstRecharge", &LayoutClasses::add<FirstRecharge, NodeLoader>},
    {"Present", &LayoutClasses::add<Present, SpriteLoader>},
    {"TaskItem", &LayoutClasses::add<TaskItem, SpriteLoader>},
    {"TaskRewardItem", &LayoutClasses::add<TaskRewardItem, SpriteLoader>},
};

}  // namespace

void LayoutClasses::registerAll(NodeLoaderLibrary* library) {
    for (const Row& row : kRows) row.add(row.name, library);
}

std::vector<std::string> LayoutClasses::names() {
    std::vector<std::string> names;
    for (const Row& row : kRows) names.emplace_back(row.name);
    return names;
}
