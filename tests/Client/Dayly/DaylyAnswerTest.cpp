// The use's answer: balances, sounds, the floating gain text, the uses
// counted and the rewards of a sign-in; the server's refusals and answers
// that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>

#include "Battle/Role.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/ShopScene/ShopScene.h"
#include "DaylyTest.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kGainSound = "soundeff/soundeff_0017.mp3";
constexpr const char* kEnegySound = "soundeff/soundeff_0010.mp3";
constexpr const char* kTransportFailure = "The connection failed. Try again?";

class DaylyAnswerTest : public DaylyTest {
protected:
    // Taps the entry's icon and OK, and lets the answer arrive.
    void useEntry(size_t icon) {
        // A failed ASSERT leaves only this helper and not the test that called it, so the
        // expectations after the call still run.
        tapIcon(icon);
        ASSERT_FALSE(questions().empty());
        tap(questions().back()->getOkButton());
        frames(1);
    }
    // The hub's floating labels with this text.
    std::vector<LabelBMFont*> gainTexts(const std::string& text) const {
        // Looks among the hub's present children and compares the whole text. A label that has
        // finished floating has left the hub and is no longer found.
        std::vector<LabelBMFont*> found;
        for (LabelBMFont* label : childrenOf<LabelBMFont>(m_hub)) {
            if (label->getString() == text) found.push_back(label);
        }
        return found;
    }
    static bool played(const std::vector<std::string>& effects, const char* sound) {
        return std::find(effects.begin(), effects.end(), sound) != effects.end();
    }
};

TEST_F(DaylyAnswerTest, ADigSetsTheBalancesFloatsTheGoldAndCountsTheUse) {
    std::shared_ptr<DaylyData> dig = addEntry(DaylyManager::kDigId, 3, 0);
    answerPost("daylyPost-dig.xml");
    showHub();
    answerPolls();
    ASSERT_TRUE(m_hub->getHead());
    EXPECT_EQ(m_hub->getHead()->getGoldLabel()->getString(), "1000");
    int enegy = m_role->m_enegy;
    // Drops the sounds made so far, so that the list taken after the use holds only those of the
    // use.
    takeEffects();
    useEntry(0);

    // The balance is taken over, not added up: the text below announces 29000 gold, yet the hero
    // who had 1000 ends at 29000 and not at 30000.
    EXPECT_EQ(m_role->m_money, 29000);
    EXPECT_EQ(m_role->m_diamond, 90);
    EXPECT_EQ(m_role->m_enegy, enegy);
    EXPECT_EQ(dig->m_times, 1);
    std::vector<std::string> effects = takeEffects();
    EXPECT_TRUE(played(effects, kGainSound)) << "the gold rose";
    EXPECT_FALSE(played(effects, kEnegySound));
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(m_hub->getHead()->getGoldLabel()->getString(), "29000");
    EXPECT_EQ(m_hub->getHead()->getDiamondLabel()->getString(), "90");
    ASSERT_EQ(m_hub->getDaylyIcons().size(), 1u);
    // The icon carries the uses left and not those made: 3 allowed less 1 used is 2.
    std::vector<LabelTTF*> counts = childrenOf<LabelTTF>(m_hub->getDaylyIcons()[0].get());
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0]->getString(), "2") << "two digs left";

    std::vector<LabelBMFont*> gain = gainTexts("+29000 gold");
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0]->getZOrder(), DaylyManager::kGainTextZ);
    EXPECT_EQ(gain[0]->getScale(), 1.5f);
    EXPECT_EQ(gain[0]->getColor(), (Color3B{255, 255, 0}));
    // The answer's frame was the text's first.
    EXPECT_EQ(gain[0]->getPosition().x, 480);
    // The text starts at 320 and rises 50 in 0.5 s. At 60 frames a second that is 30 frames, so
    // one frame moves it by 50 / 30, about 1.67.
    EXPECT_NEAR(gain[0]->getPosition().y, 320 + 50.0f / 30, 0.01f);
    // The hub lets go of the label when it is done. This reference keeps it alive, so that its
    // parent and position can still be read afterwards.
    RefPtr<LabelBMFont> kept(gain[0]);
    // With the frame in which the answer came this makes 30 frames, the end of the first 0.5 s.
    frames(29);
    EXPECT_NEAR(kept->getPosition().y, 370, 0.01f) << "up 50 in 0.5 s";
    // Now 47 frames have passed and the label is still on the hub; the next one, the 48th, removes
    // it. Over the last 18 frames it rises 30 more, from 370 to 400.
    frames(17);
    EXPECT_EQ(kept->getParent(), m_hub);
    frames(1);
    EXPECT_FALSE(kept->getParent()) << "gone after 48 frames";
    EXPECT_NEAR(kept->getPosition().y, 400, 0.01f);
}

TEST_F(DaylyAnswerTest, AnEnergyPurchaseSetsEnergyAndDiamondsWithItsOwnSound) {
    std::shared_ptr<DaylyData> enegy = addEntry(DaylyManager::kEnegyId, 2, 1);
    answerPost("daylyPost-enegy.xml");
    showHub();
    answerPolls();
    takeEffects();
    useEntry(0);
    EXPECT_EQ(m_role->m_enegy, 150);
    EXPECT_EQ(m_role->m_diamond, 80);
    // The gold stays the same and the diamonds fall from 100 to 80, so the sound for a gain has no
    // cause here.
    EXPECT_EQ(m_role->m_money, 1000);
    EXPECT_EQ(enegy->m_times, 2);
    std::vector<std::string> effects = takeEffects();
    EXPECT_TRUE(played(effects, kEnegySound));
    EXPECT_FALSE(played(effects, kGainSound)) << "nothing rose";
    EXPECT_EQ(gainTexts("Energy +120").size(), 1u);
}

TEST_F(DaylyAnswerTest, ASignInAppliesTheRewardsForTheHerosClassInOrder) {
    std::shared_ptr<DaylyData_Sign> sign = addSignEntry(3);
    answerPost("daylyPost-sign.xml");
    showHub();
    answerPolls();
    tapIcon(0);
    ASSERT_TRUE(signPage());
    tap(signPage()->getSignButton());
    // The overlay covers the time between the tap and the answer. It is open before the frame that
    // brings the answer and must be closed after it.
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(sign->m_times, 1);
    // A sign-in moves two counters: the uses of the entry and the day reached, here from 3 to 4.
    EXPECT_EQ(sign->m_signDay, 4);
    EXPECT_EQ(m_role->m_money, 1500);
    EXPECT_EQ(m_role->m_diamond, 120);
    ASSERT_TRUE(m_role->m_items->findItem(1));
    EXPECT_EQ(m_role->m_items->findItem(1)->m_count, 2);
    EXPECT_FALSE(m_role->m_items->findItem(14)) << "class 2's reward is not the hero's";
    RewardItem* shown = RewardItem::getRewardItem();
    // The rewards appear in their own view on the hub, so no message box may open for them as
    // well.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), m_hub);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(DaylyAnswerTest, ARewardTextThatIsNotXmlGivesNothingButTheUseCounts) {
    std::shared_ptr<DaylyData_Sign> sign = addSignEntry(0);
    answerPost("daylyPost-bad-reward.xml");
    showHub();
    answerPolls();
    tapIcon(0);
    tap(signPage()->getSignButton());
    frames(1);
    // Counting the use does not depend on reading the rewards. The gold stays at 1000, and with
    // nothing to show the reward view is not opened.
    EXPECT_EQ(sign->m_times, 1);
    EXPECT_EQ(m_role->m_money, 1000);
    EXPECT_FALSE(RewardItem::getRewardItem());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(DaylyAnswerTest, OnlyTheBalancesTheAnswerCarriesAreSet) {
    std::shared_ptr<DaylyData> dig = addEntry(DaylyManager::kDigId, 3, 0);
    answerPost("daylyPost-no-balances.xml");
    showHub();
    answerPolls();
    takeEffects();
    useEntry(0);
    // A balance missing from the answer leaves the hero's value alone instead of setting it to 0.
    // The use counts all the same.
    EXPECT_EQ(m_role->m_money, 1000);
    EXPECT_EQ(m_role->m_diamond, 100);
    EXPECT_EQ(dig->m_times, 1);
    EXPECT_FALSE(played(takeEffects(), kGainSound));
}

TEST_F(DaylyAnswerTest, RefusalsShowTheirBoxAndChangeNothing) {
    // A null box means that the answer is passed over in silence: one without a result, one with
    // an unknown result and one with nothing but its root.
    const struct {
        const char* file;
        const char* box;
    } cases[] = {
        {"daylyPost-server-error.xml", "The server ran into a problem. Please try again later."},
        {"daylyPost-not-done.xml", "This quest is not done yet."},
        {"daylyPost-no-uses.xml", "No uses left today."},
        {"daylyPost-energy-full.xml", "Your energy is full."},
        {"daylyPost-no-result.xml", nullptr},
        {"daylyPost-unknown.xml", nullptr},
        {"root-only.xml", nullptr},
    };
    // Nine uses are more than the seven rounds need, so the entry stays usable throughout, even if
    // a refusal were wrongly counted.
    std::shared_ptr<DaylyData> dig = addEntry(DaylyManager::kDigId, 9, 0);
    showHub();
    answerPolls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        answerPost(c.file);
        useEntry(0);
        EXPECT_EQ(boxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(dig->m_times, 0);
        EXPECT_EQ(m_role->m_money, 1000);
        EXPECT_TRUE(gainTexts("+29000 gold").empty());
        // The next round compares the complete list of boxes, so this round's box has to be gone
        // by then.
        closeBoxes();
    }
}

TEST_F(DaylyAnswerTest, TooFewDiamondsOffersTheShop) {
    addEntry(DaylyManager::kDigId, 3, 0);
    answerPost("daylyPost-no-diamonds.xml");
    showHub();
    answerPolls();
    useEntry(0);
    // Exactly one question is open: the one that asked about the use has gone, and the offer of
    // the shop has taken its place.
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questionText(), "Not enough diamonds.");
    tap(questions().back()->getOkButton());
    frames(1);
    // Both sides have to be compared as nodes, because the hub's parent is known only as a node
    // while runningScene() gives a more specific type.
    EXPECT_NE(static_cast<Node*>(runningScene()), m_hub->getParent()) << "the shop is pushed over the hub";
    EXPECT_TRUE(dynamic_cast<ShopScene*>(runningLayer()));
}

TEST_F(DaylyAnswerTest, AnAnswerThatCannotBeReadFailsItsOverlayOnce) {
    // A null file stands for a request that fails on the way. The other two do arrive, but as a
    // body that is not XML or has no content.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"transport failure", nullptr}, {"not XML", "html.txt"}, {"empty", "empty.txt"}};
    std::shared_ptr<DaylyData> dig = addEntry(DaylyManager::kDigId, 9, 0);
    showHub();
    answerPolls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) {
            answerPost(c.file);
        } else {
            m_backend->setFailure(url("daylyPost", kService));
        }
        useEntry(0);
        // All three failures end in the same text, and exactly one box is allowed: a failure
        // reported twice would give a list of two.
        EXPECT_EQ(boxTexts(), std::vector<std::string>{kTransportFailure});
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(dig->m_times, 0);
        EXPECT_EQ(m_role->m_money, 1000);
        closeBoxes();
    }
}

}  // namespace
