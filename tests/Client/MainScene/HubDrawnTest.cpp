#include <gtest/gtest.h>

#include "Client/Dayly/DaylyManager.h"
#include "HubTest.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

using HubDrawnTest = HubTest;

TEST_F(HubDrawnTest, Scratch) {
    showHub();
    answerPolls();
    Director::getInstance()->snapshot("/tmp/hub.png");
}

}  // namespace
