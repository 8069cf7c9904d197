#include "Client/skillScene/SkillScene.h"

#include <string>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

SkillScene* SkillScene::create() {
    return engine::create<SkillScene>();
}

SkillScene* SkillScene::Load() {
    StandInLog::record("SkillScene::Load");
    return create();
}

engine::Scene* SkillScene::scene() {
    StandInLog::record("SkillScene::scene");
    return screenScene(Load());
}

void SkillScene::onDescOk(int skillId, int op) {
    StandInLog::record("SkillScene::onDescOk " + std::to_string(skillId) + " " + std::to_string(op));
}

void SkillScene::onDescClosed() {
    StandInLog::record("SkillScene::onDescClosed");
}

void SkillScene::onEnter() {
    engine::Layer::onEnter();
    int step = Tutorial::getTutorialStep();
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || step > 40) return;
    int restored = step;
    if (step == 24 || step == 25) restored = 24;
    if (step == 32 || step == 33) restored = 32;
    logic->TutorialRestore(this, restored);
}
