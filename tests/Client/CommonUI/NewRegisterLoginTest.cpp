// The login bonus notice: its text, and the first touch anywhere closes it
// before anything below sees it.
#include <gtest/gtest.h>

#include "Client/CommonUI/WidgetTest.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "Model/GameRes.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

class NewRegisterLoginTest : public WidgetTest {};

TEST_F(NewRegisterLoginTest, TheFirstTouchAnywhereClosesItAndReachesNothingBelow) {
    int presses = 0;
    addCountingButton(100, 100, presses);
    NewRegisterLogin* notice = NewRegisterLogin::Load();
    ASSERT_TRUE(notice);
    m_screen->addChild(notice);
    frames(1);
    EXPECT_EQ(notice->getNumber()->getString(), GameRes::resGetUIMessage("MoonCardDiamend", true));
    RefPtr<NewRegisterLogin> keep(notice);
    tapAt(100, 100);
    EXPECT_FALSE(notice->getParent()) << "a touch outside its picture also closes it";
    EXPECT_EQ(presses, 0);
    tapAt(100, 100);
    EXPECT_EQ(presses, 1) << "gone, it takes no more";
}

}  // namespace
