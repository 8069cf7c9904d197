// The hub's gift-code popup: its two fields on the running scene, the
// redemption and what each answer does to the bag, the diamonds and the
// rewards presented.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/MainScene/HubTest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Starts from a role with 500 diamonds and three of item 12, the amounts that later checks compare
// with: a refused or failed redemption must leave both as they are.
class PresentTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Every hub button is out: past the tutorial, normal scene 4
        // cleared.
        Tutorial::setTutorialStep(91, true);
        logic()->getSceneRecord().m_normalFinished = 10410;
        m_role->m_diamond = 500;
        m_role->m_items->addItem(12, 3);
        Present::setInviteCode("INV-77");
        showHub();
        answerPolls();
    }
    Present* open() {
        tapButton("btnPresentView");
        return m_hub->getPresent();
    }
    // The gift code typed and redeem tapped; the answer arrives.
    Present* redeem(const std::string& code = "GIFT") {
        Present* present = open();
        present->getGiftField()->setText(code);
        tap(present->getPresentButton());
        // The answer must have been set before redeem is called. This single frame delivers it and
        // also runs the first step of what it starts, which the timing of the rising gain has to
        // allow for.
        frames(1);
        return present;
    }
    void answerWith(const std::string& document) { m_backend->setAnswer(url("onPresent"), document); }
    std::vector<LabelBMFont*> gains() const {
        std::vector<LabelBMFont*> found;
        for (Node* child : m_hub->getChildren()) {
            auto* label = dynamic_cast<LabelBMFont*>(child);
            if (label && label->getString() == "+50") found.push_back(label);
        }
        return found;
    }
    // The count of the item the bag holds, stacked or not.
    int held(int index) const {
        int count = 0;
        for (const auto& item : m_role->m_items->getItems())
            if (item->m_itemIndex == index) count += item->m_count;
        return count;
    }
    static std::string ui(const char* key) { return GameRes::resGetUIMessage(key, true); }
};

// The two fields belong to the running scene, outside the popup's tree. Their places are therefore
// compared in world coordinates, taken after the hub has moved the popup, and closing the popup
// must remove them as well.
TEST_F(PresentTest, TheFieldsLieOnTheRunningSceneOverTheirMarkersAndGoWithThePopup) {
    Present* present = open();
    ASSERT_TRUE(present);
    EXPECT_EQ(present->getPresentCaption()->getString(), ui("Present1"));
    EditBox* gift = present->getGiftField();
    EditBox* invite = present->getInviteField();
    ASSERT_TRUE(gift && invite);
    EXPECT_EQ(gift->getParent(), static_cast<Node*>(runningScene()));
    EXPECT_EQ(invite->getParent(), static_cast<Node*>(runningScene()));
    EXPECT_EQ(gift->getPlaceHolder(), ui("PresentDialog1"));
    EXPECT_EQ(gift->getFontSize(), Present::kGiftFontSize);
    EXPECT_EQ(invite->getText(), "INV-77");
    EXPECT_EQ(invite->getFontSize(), Present::kInviteFontSize);
    EXPECT_EQ(present->getCodeLabel()->getString(), "INV-77");
    EXPECT_FALSE(present->getCodeLabel()->isVisible());
    // Over the markers, now that the hub has centred the popup.
    Point giftAt = present->convertToWorldSpace(Point(90, 150));
    Point inviteAt = present->convertToWorldSpace(Point(90, -20));
    EXPECT_NEAR(gift->getPosition().x, giftAt.x, 0.01);
    EXPECT_NEAR(gift->getPosition().y, giftAt.y, 0.01);
    EXPECT_NEAR(invite->getPosition().x, inviteAt.x, 0.01);
    EXPECT_NEAR(invite->getPosition().y, inviteAt.y, 0.01);

    RefPtr<EditBox> keptGift(gift);
    RefPtr<EditBox> keptInvite(invite);
    tap(present->getBackButton());
    EXPECT_FALSE(m_hub->getPresent());
    EXPECT_FALSE(keptGift->getParent());
    EXPECT_FALSE(keptInvite->getParent());
}

// A tap beside the popup is swallowed and does not close it, even though the button was added
// after the popup opened.
TEST_F(PresentTest, TouchesBelowThePopupReachNothing) {
    Present* present = open();
    int presses = 0;
    addCountingButton(100, 100, presses);
    tapAt(100, 100);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(m_hub->getPresent(), present);
}

// The code travels in a form body, where a bare & would start another parameter. Thus the space
// turns into a plus, & into %26, = into %3D, % into %25, and the two UTF-8 bytes of the accented
// letter are escaped one by one as %C3%A9. Result 7 opens no box, so none has to be closed between
// rounds.
TEST_F(PresentTest, TheCodeIsSentEncodedAndAnEmptyOneAsEmpty) {
    answerWith("<PresentResult><result>7</result></PresentResult>");
    for (const char* code : {"a&b =%\xC3\xA9", ""}) {
        redeem(code);
        m_hub->ReleasePresentPage();
    }
    std::vector<std::string> bodies;
    for (const HubBackend::Sent& sent : m_backend->sent())
        if (sent.url == url("onPresent")) bodies.push_back(sent.body);
    EXPECT_EQ(bodies, (std::vector<std::string>{"uid=10001&code=a%26b+%3D%25%C3%A9", "uid=10001&code="}));
}

TEST_F(PresentTest, AFullBagIsSaidAndNothingSent) {
    // Indices from 100 up are new to the bag, so a pass takes another slot instead of adding to a
    // stack, and the loop ends when no slot is free.
    for (int index = 100; m_role->m_items->GetRegularItemSize() < ItemScene::getItemAvailableSlot(); ++index)
        m_role->m_items->addItem(index, 1);
    Present* present = redeem();
    EXPECT_EQ(sentCount("onPresent"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{ui("PresentError1")});
    EXPECT_EQ(m_hub->getPresent(), present);
}

// The gain shown is the difference between the answer and the role: 550 - 500 = 50.
TEST_F(PresentTest, RedeemedWithMoreDiamondsTheGainRisesOnTheHub) {
    answer("onPresent", "onPresent.xml");
    recordLocal({EV_UpdateDiamend::s_eventId});
    Present* present = redeem();
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(m_role->m_diamond, 550);
    EXPECT_EQ(m_raisedIds, std::vector<unsigned short>{EV_UpdateDiamend::s_eventId});
    ASSERT_EQ(gains().size(), 1u);
    LabelBMFont* gain = gains()[0];
    EXPECT_EQ(gain->getZOrder(), Present::kDiamondZOrder);
    EXPECT_EQ(gain->getColor(), (Color3B{255, 255, 0}));
    EXPECT_FLOAT_EQ(gain->getScale(), Present::kDiamondScale);
    // One frame of its rise has run.
    EXPECT_FLOAT_EQ(gain->getPositionX(), m_hub->getContentSize().width / 2);
    float centre = m_hub->getContentSize().height / 2;
    EXPECT_NEAR(gain->getPositionY(), centre, 2);
    // With the frame from redeem this makes 30, or 0.5 s at 60 frames a second. The next 16 bring
    // it to 46, about 0.77 s, just short of the end at 0.8 s, and 3 more to 49, about 0.82 s, just
    // past it.
    frames(29);
    EXPECT_NEAR(gain->getPositionY(), centre + 50, 0.5) << "50 up in 0.5 s";
    frames(16);
    ASSERT_EQ(gains().size(), 1u) << "still fading";
    EXPECT_GT(gain->getPositionY(), centre + 70);
    frames(3);
    EXPECT_TRUE(gains().empty()) << "gone after 0.8 s";

    // The bag is the answer's; the item, then the diamonds, are presented
    // on the hub and the gold skipped.
    EXPECT_EQ(held(5), 7);
    // The old bag is replaced rather than merged with the new one: the three of item 12 from SetUp
    // are gone.
    EXPECT_EQ(held(12), 0);
    RewardItem* shown = RewardItem::getRewardItem();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), m_hub);
    EXPECT_EQ(shown->getCountLabel()->getString(), "x4");
    // A tap moves on to the next reward in the same RewardItem; the tap after the last one closes
    // it.
    tapAt(100, 100);
    EXPECT_EQ(shown->getCountLabel()->getString(), "+50");
    RefPtr<RewardItem> keep(shown);
    tapAt(100, 100);
    EXPECT_FALSE(RewardItem::getRewardItem()) << "two rewards";
    EXPECT_EQ(m_hub->getPresent(), present);
}

// Equal diamonds mean no event and no rising label, yet the bag and the presented rewards do not
// depend on that.
TEST_F(PresentTest, RedeemedWithoutMoreDiamondsOnlyTheBagAndRewardsChange) {
    answer("onPresent", "onPresent-same-diamonds.xml");
    recordLocal({EV_UpdateDiamend::s_eventId});
    redeem();
    EXPECT_EQ(m_role->m_diamond, 500);
    EXPECT_TRUE(m_raisedIds.empty());
    EXPECT_TRUE(gains().empty());
    EXPECT_EQ(held(5), 7);
    ASSERT_TRUE(RewardItem::getRewardItem());
}

// When the bag in the answer cannot be read, the role keeps its three of item 12 and its 500
// diamonds.
TEST_F(PresentTest, ABrokenBagDocumentKeepsTheBag) {
    answer("onPresent", "onPresent-broken-item.xml");
    redeem();
    EXPECT_EQ(held(12), 3);
    EXPECT_EQ(m_role->m_diamond, 500);
}

// Codes 2 to 5 lead to the message of the same number; PresentError1 belongs to the full bag. The
// 900 diamonds are in the answer to show that they are ignored on a refusal.
TEST_F(PresentTest, RefusalsShowTheirMessagesAndChangeNothing) {
    for (int code = 2; code <= 5; ++code) {
        answerWith("<PresentResult><result>" + std::to_string(code) +
                   "</result><diamond>900</diamond></PresentResult>");
        redeem();
        std::string key = "PresentError" + std::to_string(code);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{ui(key.c_str())}) << code;
        EXPECT_EQ(m_role->m_diamond, 500);
        EXPECT_EQ(held(12), 3);
        // Box and popup both go before the next round, which has to reach the hub's button again
        // and expects a single box text.
        closeBoxes();
        m_hub->ReleasePresentPage();
    }
}

// A failed request and a text that is not XML show an error, while a readable answer without a
// known result ends silently. In all four rows the overlay must go, or the player would be left
// waiting behind it.
TEST_F(PresentTest, FailedOrUnreadableAnswersCloseTheOverlayAsFailed) {
    const struct {
        const char* name;
        const char* document;
        std::vector<std::string> boxes;
    } rows[] = {
        {"failed", nullptr, {ui("TransferringError1")}},
        {"not XML", "<html><body>Bad Gateway", {ui("TransferringError1")}},
        {"no result", "<PresentResult><diamond>900</diamond></PresentResult>", {}},
        {"other result", "<PresentResult><result>7</result></PresentResult>", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.document) {
            answerWith(row.document);
        } else {
            fail("onPresent");
        }
        redeem();
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(boxTexts(), row.boxes);
        EXPECT_EQ(m_role->m_diamond, 500);
        closeBoxes();
        m_hub->ReleasePresentPage();
    }
}

}  // namespace
