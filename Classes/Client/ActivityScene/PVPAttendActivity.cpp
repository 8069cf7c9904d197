/*
 * Opens the matchmaking on the running scene, whatever node the tap hands over.
 */
#include "Client/ActivityScene/PVPAttendActivity.h"

#include "Client/CommonUI/PvP.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

void PVPAttendActivity::doActive(engine::Node*) {
    PvP::onSetPvP(engine::Director::getInstance()->getRunningScene(), true);
}
