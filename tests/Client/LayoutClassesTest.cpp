/*
 * Checks that layout files can name the client's own node classes and get the right objects back.
 * Each test launches the application, writes a small layout into the writable folder and reads it
 * through the normal layout reader, so the class registration done at launch or by the hub is what
 * gets exercised. Apart from the shared classes, it covers a class that cannot be initialised and
 * one that is registered only when the hub loads. The launched application must exist before a
 * layout is written, because its folder holds the files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/ConfigScr.h"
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
#include "Client/LaunchedApp.h"
#include "Client/LayoutClasses.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "Client/MainScene/MainScene.h"
#include "Client/CommonUI/PvP.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskRewardItem.h"
#include "platform/layout.h"

namespace {

// A class whose initialisation fails.
class Refusing : public engine::Node {
public:
    static Refusing* create() { return engine::create<Refusing>(); }
    // The false result is the point of this class: it stands for any node that cannot be set up.
    bool init() override { return false; }

protected:
    Refusing() = default;
};

// Every test gets its own launched application and with it a clean class library and an empty
// folder, so a class registered in one test is unknown in the next.
class LayoutClassesTest : public ::testing::Test {
protected:
    // The reader looks files up along the search paths, so without this line the layouts written
    // by read() would not be found. The member is already built when this body runs, although it
    // is declared below.
    LayoutClassesTest() { engine::FileUtils::getInstance()->addSearchPath(launched.writable()); }

    engine::Node* read(const std::string& name, const std::string& body) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the reader opens it.
        std::ofstream(launched.writable() + name + ".layout") << "<layout>" << body << "</layout>";
        return engine::LayoutReader::read<engine::Node>(name);
    }

    LaunchedApp launched;
};

TEST_F(LayoutClassesTest, LayoutsEmbedTheSharedClassesByTheirRegisteredNames) {
    // Each row pairs a registered name with the element it is written as and a test for the
    // resulting C++ type. Some names differ from their classes, such as Card for CreatureCard or
    // Bar for HpBar. The order of the rows matters as well, since it is compared with the order of
    // registration.
    const struct {
        const char* name;
        const char* kind;
        bool (*is)(engine::Node*);
    } rows[] = {
        {"Card", "node", [](engine::Node* n) { return dynamic_cast<CreatureCard*>(n) != nullptr; }},
        {"Body", "sprite", [](engine::Node* n) { return dynamic_cast<CardBodyUI*>(n) != nullptr; }},
        {"Bar", "sprite", [](engine::Node* n) { return dynamic_cast<HpBar*>(n) != nullptr; }},
        {"SmallHead", "node", [](engine::Node* n) { return dynamic_cast<SmallHead*>(n) != nullptr; }},
        {"VelmoraMessageBox", "sprite",
         [](engine::Node* n) { return dynamic_cast<MyMessageBox*>(n) != nullptr; }},
        {"MessageBox2", "layer", [](engine::Node* n) { return dynamic_cast<MessageBox2*>(n) != nullptr; }},
        {"MessageBox3", "layer", [](engine::Node* n) { return dynamic_cast<MessageBox3*>(n) != nullptr; }},
        {"ExitBox", "layer", [](engine::Node* n) { return dynamic_cast<ExitBox*>(n) != nullptr; }},
        {"RoleInfoView", "sprite", [](engine::Node* n) { return dynamic_cast<RoleInfoView*>(n) != nullptr; }},
        {"Transferring", "layer", [](engine::Node* n) { return dynamic_cast<Transferring*>(n) != nullptr; }},
        {"newRegisterLogin", "layer",
         [](engine::Node* n) { return dynamic_cast<NewRegisterLogin*>(n) != nullptr; }},
        {"Tutorial", "layer", [](engine::Node* n) { return dynamic_cast<Tutorial*>(n) != nullptr; }},
        {"RewardItem", "layer", [](engine::Node* n) { return dynamic_cast<RewardItem*>(n) != nullptr; }},
        {"ItemTips", "sprite", [](engine::Node* n) { return dynamic_cast<ItemTips*>(n) != nullptr; }},
        {"ServerSelect", "layer", [](engine::Node* n) { return dynamic_cast<ServerSelect*>(n) != nullptr; }},
        {"PvP", "layer", [](engine::Node* n) { return dynamic_cast<PvP*>(n) != nullptr; }},
        {"BuffView", "sprite", [](engine::Node* n) { return dynamic_cast<BuffView*>(n) != nullptr; }},
        {"MainScene", "layer", [](engine::Node* n) { return dynamic_cast<MainScene*>(n) != nullptr; }},
        {"OperationNotice", "sprite",
         [](engine::Node* n) { return dynamic_cast<OperationNotice*>(n) != nullptr; }},
        {"DaylySign", "sprite", [](engine::Node* n) { return dynamic_cast<DaylySign*>(n) != nullptr; }},
        {"diffcultChose", "sprite",
         [](engine::Node* n) { return dynamic_cast<DiffcultyChose*>(n) != nullptr; }},
        {"FirstRecharge", "layer",
         [](engine::Node* n) { return dynamic_cast<FirstRecharge*>(n) != nullptr; }},
        {"Present", "sprite", [](engine::Node* n) { return dynamic_cast<Present*>(n) != nullptr; }},
        {"SkillDesc", "sprite", [](engine::Node* n) { return dynamic_cast<SkillDesc*>(n) != nullptr; }},
        {"TaskItem", "sprite", [](engine::Node* n) { return dynamic_cast<TaskItem*>(n) != nullptr; }},
        {"TaskRewardItem", "sprite",
         [](engine::Node* n) { return dynamic_cast<TaskRewardItem*>(n) != nullptr; }},
        {"Config", "sprite", [](engine::Node* n) { return dynamic_cast<Config*>(n) != nullptr; }},
    };
    // Tagged by row: popups set their own z-order when loaded, which
    // reorders them among their siblings.
    std::string body = "<node>";
    std::vector<std::string> names;
    // Builds one layout holding every row as a child of the same node. The tag is the row number,
    // so row 0 asks for a Card with tag 0, and names collects the expected list for the last
    // check.
    for (size_t i = 0; i < std::size(rows); ++i) {
        body += std::string("<") + rows[i].kind + " class=\"" + rows[i].name + "\" tag=\"" +
                std::to_string(i) + "\"/>";
        names.emplace_back(rows[i].name);
    }
    engine::Node* root = read("Shared", body + "</node>");
    ASSERT_TRUE(root);
    // The count comes first, so a class that gave no node stops the test here. A missing tag would
    // in any case fail its row and not crash, as a dynamic_cast of null is null.
    ASSERT_EQ(root->getChildrenCount(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_TRUE(rows[i].is(root->getChildByTag(static_cast<int>(i)))) << rows[i].name;
    // The two lists must be equal in length, spelling and order, so a class added to the
    // registration needs a row at the same position in the table.
    EXPECT_EQ(LayoutClasses::names(), names) << "registered in this order";
}

// The refusing node stands before a good one. One child remaining, of the good class, shows that
// the failed node is left out and that reading goes on with its sibling.
TEST_F(LayoutClassesTest, AClassWhoseInitialisationFailsGivesNoNode) {
    // The name is registered so that the failure comes from init() and not from an unknown class.
    engine::registerClass<Refusing, engine::NodeLoader>("Refusing");
    engine::Node* root =
        read("Refused", "<node><node class=\"Refusing\"/><sprite class=\"diffcultChose\"/></node>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(dynamic_cast<DiffcultyChose*>(root->getChildren()[0]));
}

TEST_F(LayoutClassesTest, TheHubRegistersTheSettingsPanelBeforeItIsRead) {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // Checked before the hub loads; otherwise a panel already registered at launch would let the
    // rest pass without the hub doing anything.
    EXPECT_FALSE(library->getNodeLoader("ConfigScr"));

    // This call adds the loader, so any layout that uses the panel must be read after it.
    ASSERT_TRUE(MainScene::Load());

    engine::Node* root = read("Settings", "<node><layer class=\"ConfigScr\"/></node>");
    // The null check comes first and guards the child count. The count in turn guards the access
    // to the first child below.
    ASSERT_TRUE(root && root->getChildrenCount() == 1);
    EXPECT_TRUE(dynamic_cast<ConfigScr*>(root->getChildren()[0]));
}

}  // namespace
