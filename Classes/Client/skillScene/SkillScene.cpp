#include "Client/skillScene/SkillScene.h"

#include <string>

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
