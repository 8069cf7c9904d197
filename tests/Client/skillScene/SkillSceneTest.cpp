/*
 * Drives the skill screen with touches on its laid-out nodes and canned web answers, then reads
 * back the slots, boxes and requests that result. SetUp puts the hero and the finished tutorial in
 * place before a screen is loaded. The tap and drag helpers work on m_skills without checking it,
 * so open() or openPushed() has to run first. Canned answers are stored under the same url() that
 * bodies() later compares with, which ties a method's answer to its recorded requests.
 */
#include "SkillSceneTest.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/Support/StandInLog.h"
#include "Client/WebClientTest.h"
#include "Model/ItemManager.h"
#include "platform/director/Director.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Touches are given in world points while the content size is local to the node, so the local
// centre is converted through the node's parents.
Point middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// Collects the descendants of one type depth first, a parent before its children. The root itself
// is not tested, and a null root gives an empty list.
template <class T>
std::vector<T*> found(Node* root) {
    std::vector<T*> all;
    // The walk calls itself, so it needs a named std::function; a lambda held in auto could not
    // refer to itself here.
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) all.push_back(typed);
            walk(child);
        }
    };
    if (root) walk(root);
    return all;
}

}  // namespace

void SkillSceneTest::SetUp() {
    WidgetTest::SetUp();
    ClientLogic::s_myDomain = kHost;
    std::shared_ptr<ClientLogic> logic = DC();
    logic->setUserId("10001");
    m_role = std::make_shared<Role>();
    m_role->m_party = 2;
    m_role->m_type = 2;
    m_role->m_mag_r = 9;
    m_role->m_skillPoint = 10;
    m_role->m_items = std::make_shared<ItemManager>();
    logic->setOwnRole(m_role);
    Tutorial::setTutorialStep(kFinishedTutorial, true);
    StandInLog::reset();
}

void SkillSceneTest::TearDown() {
    // This is a raw pointer, so it is cleared before the base fixture tears down and never
    // outlasts the screen here.
    m_skills = nullptr;
    WidgetTest::TearDown();
}

SkillScene* SkillSceneTest::open() {
    m_skills = SkillScene::Load();
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(m_skills);
    showScreen(m_skills);
    return m_skills;
}

SkillScene* SkillSceneTest::openPushed() {
    m_skills = SkillScene::Load();
    EXPECT_TRUE(m_skills);
    Director::getInstance()->pushScene(screenScene(m_skills));
    frames(1);
    return m_skills;
}

std::string SkillSceneTest::url(const std::string& method) const {
    return std::string("http://") + kHost + "/velmora.asmx/" + method;
}

void SkillSceneTest::answer(const std::string& method, const std::string& file) {
    m_web->addAnswer(url(method), WebClientTest::answer(file));
}

void SkillSceneTest::answerText(const std::string& method, const std::string& body) {
    m_web->addAnswer(url(method), body);
}

void SkillSceneTest::fail(const std::string& method) {
    m_web->addFailure(url(method), "unreachable");
}

std::vector<std::string> SkillSceneTest::bodies(const std::string& method) const {
    std::vector<std::string> sent;
    for (const auto& request : m_web->sent()) {
        // The whole address is compared, so a method whose name merely begins with this one is not
        // counted.
        if (request.url == url(method)) sent.push_back(request.body);
    }
    return sent;
}

void SkillSceneTest::tapButton(const std::string& name) {
    ControlButton* button = m_skills->getButton(name);
    ASSERT_TRUE(button) << name;
    tap(button);
}

void SkillSceneTest::tapTab(int colour) {
    tap(m_skills->getTab(colour));
}

void SkillSceneTest::tapTier(int tier) {
    tap(m_skills->getTierTile(tier));
}

void SkillSceneTest::tapSlot(int slot) {
    tap(m_skills->getSlotPicture(slot));
}

void SkillSceneTest::drag(Node* from, Node* to) {
    ASSERT_TRUE(from && to);
    // Both ends are measured before the touch starts, so a picture that follows the finger cannot
    // bend the path.
    Point start = middleOf(from);
    Point end = middleOf(to);
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(0, start);
    // A distance of 95 gives ceil(9.5) = 10 steps of 9.5 points. Two equal points still give one
    // step, so a move is sent in that case too.
    int steps = std::max(1, static_cast<int>(std::ceil(start.distance(end) / 10)));
    // The cast keeps i / steps from being an integer division, and the last step lands on the end
    // point before the finger lifts.
    for (int i = 1; i <= steps; ++i)
        touches->touchMoved(0, start + (end - start) * (static_cast<float>(i) / steps));
    touches->touchEnded(0, end);
}

void SkillSceneTest::dragTierToSlot(int tier, int slot) {
    drag(m_skills->getTierTile(tier), m_skills->getSlotPicture(slot));
}

void SkillSceneTest::dragSlotTo(int slot, Node* to) {
    drag(m_skills->getSlotPicture(slot), to);
}

void SkillSceneTest::tapDescOk() {
    SkillDesc* desc = m_skills->getDesc();
    ASSERT_TRUE(desc);
    tap(desc->getOkButton());
}

std::vector<std::string> SkillSceneTest::boxTexts() const {
    std::vector<std::string> texts;
    for (MessageBox2* box : found<MessageBox2>(Director::getInstance()->getRunningScene()))
        texts.push_back(box->getMessageLabel()->getString());
    return texts;
}

std::vector<MessageBox3*> SkillSceneTest::confirmBoxes() const {
    return found<MessageBox3>(Director::getInstance()->getRunningScene());
}

// The overlay object can exist without being shown, so it counts as open only while it has a
// parent.
bool SkillSceneTest::overlayOpen() {
    Transferring* overlay = Transferring::getTransferring();
    return overlay && overlay->getParent();
}

Node* SkillSceneTest::runningLayer() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() ? scene->getChildren()[0] : nullptr;
}

void SkillSceneTest::equipNow(int skillId, int slot) {
    ASSERT_EQ(m_role->equipSkillById(skillId, slot), slot) << skillId;
}

// Slots are numbered from 1 and the list from 0, so slot 2 is at index 1. An absent or null entry
// is reported as 0.
std::vector<int> SkillSceneTest::slotIds() const {
    std::vector<int> ids;
    for (int slot = 1; slot <= SkillScene::kSlots; ++slot) {
        auto held = m_role->m_skills.find(slot);
        ids.push_back(held != m_role->m_skills.end() && held->second ? held->second->m_id : 0);
    }
    return ids;
}

// A picture without a frame gives false, just like a sprite showing another one.
bool SkillSceneTest::shows(Sprite* sprite, const std::string& picture) {
    SpriteFrame* frame = findFrame(picture);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}
