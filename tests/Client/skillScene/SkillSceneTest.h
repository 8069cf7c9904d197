#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/CommonUI/WidgetTest.h"
#include "Client/skillScene/SkillScene.h"

class MessageBox3;
class Role;
class Skill;

// The skill screen as a player meets it: the launched application logged
// in as user 10001 on the game host "skill.test", a red hero (class 2) at
// red level 9 with 10 free points and no skills, past the tutorial, the
// screen read from its layout "skill" and shown as the only scene (or over
// another one), answers canned from tests/Client/answers/, taps and drags
// at the laid-out nodes and stepped frames.
class SkillSceneTest : public WidgetTest {
protected:
    static constexpr const char* kHost = "skill.test";
    static constexpr int kFinishedTutorial = 91;

    void SetUp() override;
    void TearDown() override;

    // The screen read and shown as the running scene's only screen.
    SkillScene* open();
    // The same, pushed over a screen standing for the one it was opened
    // from.
    SkillScene* openPushed();

    std::string url(const std::string& method) const;
    void answer(const std::string& method, const std::string& file);
    void answerText(const std::string& method, const std::string& body);
    void fail(const std::string& method);
    // Bodies sent to the method, oldest first.
    std::vector<std::string> bodies(const std::string& method) const;

    void tapButton(const std::string& name);
    void tapTab(int colour);
    void tapTier(int tier);
    void tapSlot(int slot);
    // A finger from the middle of one node to the middle of another, in
    // steps of at most 10 points.
    void drag(engine::Node* from, engine::Node* to);
    void dragTierToSlot(int tier, int slot);
    void dragSlotTo(int slot, engine::Node* to);
    // Taps the OK of the popup's button.
    void tapDescOk();

    // The one-button boxes' texts over the running scene, oldest first.
    std::vector<std::string> boxTexts() const;
    // The two-button boxes over the running scene.
    std::vector<MessageBox3*> confirmBoxes() const;
    static bool overlayOpen();
    engine::Node* runningLayer() const;

    // A skill of the table put into a slot of the hero.
    void equipNow(int skillId, int slot);
    std::vector<int> slotIds() const;
    // Whether the sprite shows that picture's frame.
    static bool shows(engine::Sprite* sprite, const std::string& picture);

    std::shared_ptr<Role> m_role;
    SkillScene* m_skills = nullptr;
};
