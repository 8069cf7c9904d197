#include <gtest/gtest.h>

#include <fstream>

#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/Dayly/DaylySign.h"
#include "Client/LaunchedApp.h"
#include "Client/LayoutClasses.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvP.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskRewardItem.h"
#include "platform/layout.h"

namespace {

// A class whose initialisation fails.
class Refusing : public engine::Node {
public:
    static Refusing* create() { return engine::create<Refusing>(); }
    bool init() override { return false; }

protected:
    Refusing() = default;
};

class LayoutClassesTest : public ::testing::Test {
protected:
    LayoutClassesTest() { engine::FileUtils::getInstance()->addSearchPath(launched.writable()); }

    engine::Node* read(const std::string& name, const std::string& body) {
        std::ofstream(launched.writable() + name + ".layout") << "<layout>" << body << "</layout>";
        return engine::LayoutReader::read<engine::Node>(name);
    }

    LaunchedApp launched;
};

TEST_F(LayoutClassesTest, LayoutsEmbedTheSharedClassesByTheirRegisteredNames) {
    const struct {
        const char* name;
        const char* kind;
        bool (*is)(engine::Node*);
    } rows[] = {
        {"Card", "node", [](engine::Node* n) { return dynamic_cast<CreatureCard*>(n) != nullptr; }},
        {"Body", "sprite", [](engine::Node* n) { return dynamic_cast<CardBodyUI*>(n) != nullptr; }},
        {"Bar", "sprite", [](engine::Node* n) { return dynamic_cast<HpBar*>(n) != nullptr; }},
        {"newRegisterLogin", "layer",
         [](engine::Node* n) { return dynamic_cast<NewRegisterLogin*>(n) != nullptr; }},
        {"ServerSelect", "layer", [](engine::Node* n) { return dynamic_cast<ServerSelect*>(n) != nullptr; }},
        {"PvP", "layer", [](engine::Node* n) { return dynamic_cast<PvP*>(n) != nullptr; }},
        {"BuffView", "sprite", [](engine::Node* n) { return dynamic_cast<BuffView*>(n) != nullptr; }},
        {"MainScene", "layer", [](engine::Node* n) { return dynamic_cast<MainScene*>(n) != nullptr; }},
        {"DaylySign", "sprite", [](engine::Node* n) { return dynamic_cast<DaylySign*>(n) != nullptr; }},
        {"diffcultChose", "sprite",
         [](engine::Node* n) { return dynamic_cast<DiffcultyChose*>(n) != nullptr; }},
        {"FirstRecharge", "node", [](engine::Node* n) { return dynamic_cast<FirstRecharge*>(n) != nullptr; }},
        {"Present", "sprite", [](engine::Node* n) { return dynamic_cast<Present*>(n) != nullptr; }},
        {"TaskItem", "sprite", [](engine::Node* n) { return dynamic_cast<TaskItem*>(n) != nullptr; }},
        {"TaskRewardItem", "sprite",
         [](engine::Node* n) { return dynamic_cast<TaskRewardItem*>(n) != nullptr; }},
    };
    std::string body = "<node>";
    std::vector<std::string> names;
    for (const auto& row : rows) {
        body += std::string("<") + row.kind + " class=\"" + row.name + "\"/>";
        names.emplace_back(row.name);
    }
    engine::Node* root = read("Shared", body + "</node>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getChildrenCount(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_TRUE(rows[i].is(root->getChildren()[i])) << rows[i].name;
    EXPECT_EQ(LayoutClasses::names(), names) << "registered in this order";
}

TEST_F(LayoutClassesTest, AClassWhoseInitialisationFailsGivesNoNode) {
    engine::registerClass<Refusing, engine::NodeLoader>("Refusing");
    engine::Node* root =
        read("Refused", "<node><node class=\"Refusing\"/><sprite class=\"diffcultChose\"/></node>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(dynamic_cast<DiffcultyChose*>(root->getChildren()[0]));
}

TEST_F(LayoutClassesTest, TheHubRegistersTheSettingsPanelBeforeItIsRead) {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    EXPECT_FALSE(library->getNodeLoader("ConfigScr"));

    ASSERT_TRUE(MainScene::Load());

    engine::Node* root = read("Settings", "<node><layer class=\"ConfigScr\"/></node>");
    ASSERT_TRUE(root && root->getChildrenCount() == 1);
    EXPECT_TRUE(dynamic_cast<ConfigScr*>(root->getChildren()[0]));
}

}  // namespace
