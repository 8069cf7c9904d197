/*
 * Exercises the popup of the login screen that binds this device to a typed code. The fixture
 * launches the client against scripted answers, opens the popup with a tap and hands it to each
 * test. A test types a code through recall, which sends bindSid, and then runs frames to let the
 * answer arrive. An answer with a code stores it, closes the popup and starts a new device login;
 * an empty code, an answer without one or a failed request shows a box and leaves the popup open.
 * Requests are read from m_mark on, so recall has to come before they are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/ClientSettings.h"
#include "Client/CommonUI/DataRecall.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/LoginScene/LoginScene.h"
#include "LoginFixture.h"
#include "platform/controls/EditBox.h"
#include "platform/net/HttpForm.h"
#include "platform/nodes/Scene.h"

namespace {

using engine::Point;

class DataRecallTest : public LoginFixture {
protected:
    DataRecallTest() {
        answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
        answerEntry("getServerData", serverList({3, 8}));
        answerEntry("loginByUidEx", canned("loginByUidEx.xml"));
        // Stored before launch, so that a bound code exists from the start. The popup's field
        // shows it, and the failing cases check that it survives.
        ClientSettings::setString(ClientSettings::kBindSid, "ACC-1");
        launch();
        m_screen = showLogin();
        frames(1);
        tap(m_screen->getDataRecallButton());
        // The screen offers the popup only as one of its children, so it is found by its type.
        for (engine::Node* child : m_screen->getChildren())
            if (auto* found = dynamic_cast<DataRecall*>(child)) m_popup = found;
        EXPECT_TRUE(m_popup);
        // Drops the sounds made by opening the popup; what a test takes later comes from its own
        // actions.
        takeEffects();
    }

    // The popups' boxes lie beside the popup, on the login screen.
    std::vector<std::string> screenBoxes() const {
        std::vector<std::string> texts;
        for (engine::Node* child : m_screen->getChildren())
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
        return texts;
    }
    // A closed popup has left the login screen but still exists, because m_popup holds a reference
    // to it. Its parent can therefore be asked at any time.
    bool popupOpen() const { return m_popup->getParent() == m_screen; }
    // Types the code and confirms.
    void recall(const std::string& code) {
        // Text is typed into the field as a player would. The mark is taken after typing and
        // before confirming, so bindSid is the first request found from it.
        ASSERT_TRUE(m_popup->getCodeField()->typeText(code));
        m_mark = web().sent().size();
        m_popup->onDataRecall(nullptr);
    }
    static bool inScene(engine::Node* node) {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : running->getChildren())
            if (child == node) return true;
        return false;
    }

    LoginScene* m_screen = nullptr;
    engine::RefPtr<DataRecall> m_popup;
    size_t m_mark = 0;
};

TEST_F(DataRecallTest, ThePopupShowsItsTextsAndTheCurrentCodeInItsField) {
    EXPECT_EQ(m_popup->getPosition(), Point(480, 320));
    EXPECT_EQ(m_popup->getTitle()->getString(), ui("DataRecallTitle"));
    EXPECT_EQ(m_popup->getCodeCaption()->getString(), ui("DataRecallCode"));
    EXPECT_EQ(m_popup->getHint()->getString(), ui("DataRecall2"));
    EXPECT_EQ(m_popup->getConfirmCaption()->getString(), ui("DataRecallTitle"));
    // The label has no text of its own and serves to mark where the field goes.
    EXPECT_EQ(m_popup->getFieldPlace()->getString(), "");
    engine::EditBox* field = m_popup->getCodeField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getText(), "ACC-1");
    EXPECT_TRUE(inScene(field)) << "on the running scene, not the popup";
    EXPECT_EQ(field->getZOrder(), DataRecall::kFieldZOrder);
    EXPECT_EQ(field->getContentSize(), engine::Size(210, 46));
    EXPECT_EQ(field->getFontName(), "SimHei");
    EXPECT_EQ(field->getFontSize(), 22);
    EXPECT_EQ(field->getReturnType(), engine::KeyboardReturnType::Done);
    EXPECT_EQ(field->getInputMode(), engine::EditBoxInputMode::SingleLine);
    EXPECT_EQ(field->getBackground()->getOpacity(), 0);
    // Where the place label stands on the screen, the field's left edge.
    engine::LabelTTF* place = m_popup->getFieldPlace();
    // The field is a child of the scene while the label sits inside the popup. Their positions can
    // only be compared after the label's has been converted to world coordinates.
    Point expected = place->getParent()->convertToWorldSpace(place->getPosition());
    EXPECT_EQ(field->getPosition(), expected);
    EXPECT_EQ(field->getAnchorPoint(), Point(0, 0.5f));
}

TEST_F(DataRecallTest, AnEmptyCodeSendsNothing) {
    recall("");
    EXPECT_EQ(urlsFrom(m_mark), std::vector<std::string>{});
    EXPECT_EQ(screenBoxes(), (std::vector<std::string>{ui("DataRecallError1")}));
    EXPECT_TRUE(popupOpen());
    // The box may make a sound of its own, so the number is bounded instead of fixed.
    EXPECT_TRUE(takeEffects().size() <= 1u) << "only the box's own sound";
}

TEST_F(DataRecallTest, TheTypedCodeArrivesUnchanged) {
    const std::string code = "a&uid=x =%\xC3\xA9";
    // With the answers held, bindSid stays pending and the overlay is still open when it is
    // checked at the end.
    web().holdAnswers(true);
    recall(code);
    ASSERT_EQ(urlsFrom(m_mark), (std::vector<std::string>{entryUrl("bindSid")}));
    engine::HttpForm expected;
    expected.add("uid", kGuid);
    expected.add("sid", code);
    EXPECT_EQ(lastBody(entryUrl("bindSid")), expected.str());
    // An '&' that was not escaped would leave "&uid=x" readable in the body and give the server a
    // second uid.
    EXPECT_EQ(lastBody(entryUrl("bindSid")).find("&uid=x"), std::string::npos) << "no field of its own";
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{DataRecall::kButtonSound}));
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), m_screen) << "beside the popup";
}

TEST_F(DataRecallTest, AnAnsweredCodeBindsTheDeviceAndLogsItInAgain) {
    answerEntry("bindSid", canned("bindSid.xml"));
    // Keeps the field alive after the popup has gone, so that its missing parent can be checked.
    engine::RefPtr<engine::EditBox> field(m_popup->getCodeField());
    recall("ACC-55120");
    // Planted while bindSid is pending. Without it, the empty account id seen after the frame
    // could simply mean that none had ever been set.
    logic().setAccountId("90017");
    // One frame delivers the answer to bindSid and sends the device login, whose own answer takes
    // another frame. The checks below look at the state between the two.
    frames(1);
    EXPECT_EQ(logic().getBoundAccount(), "ACC-55120");
    EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindSid), "ACC-55120");
    EXPECT_EQ(urlsFrom(m_mark), (std::vector<std::string>{entryUrl("bindSid"), entryUrl("loginByUidEx")}));
    EXPECT_EQ(logic().getAccountId(), "") << "emptied before the device login answers";
    EXPECT_FALSE(popupOpen());
    EXPECT_FALSE(field->getParent()) << "the field left with the popup";
    EXPECT_TRUE(screenBoxes().empty());

    size_t mark = web().sent().size();
    m_screen->onEnterGame(nullptr);
    EXPECT_EQ(urlsFrom(mark), (std::vector<std::string>{gameUrl("getServerTime")}))
        << "nothing to log in with yet";
    frames(1);
    // The same value as the one planted above, but that one was seen to be emptied, so this id
    // comes from the device login's answer.
    EXPECT_EQ(logic().getAccountId(), "90017") << "the recalled account's id";
}

TEST_F(DataRecallTest, AnAnswerWithoutACodeKeepsThePopupAndTheStoredCode) {
    const struct {
        const char* answer;
        const char* boundCode;
    } rows[] = {
        // A root without text empties the bound code.
        {"root-only.xml", ""},
        {"html.txt", "ACC-1"},
        {"empty.txt", "ACC-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        // The first row empties the bound code, so each row has to start by setting it again.
        logic().setBoundAccount("ACC-1");
        // Walks over a copy of the children, since removeFromParent changes the list itself. The
        // boxes go because the previous row left one with the same text.
        for (engine::Node* child : std::vector<engine::Node*>(m_screen->getChildren()))
            if (dynamic_cast<MessageBox2*>(child)) child->removeFromParent();
        // A new backend forgets the earlier requests and answers, so this row's answer has to be
        // registered after it.
        web() = engine::ScriptedHttpBackend();
        answerEntry("bindSid", canned(row.answer));
        recall("ACC-9");
        frames(1);
        EXPECT_EQ(logic().getBoundAccount(), row.boundCode);
        // The stored code stays even in the row where the one held by the logic is emptied.
        EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindSid), "ACC-1");
        EXPECT_EQ(screenBoxes(), (std::vector<std::string>{ui("DataRecallError1")}));
        EXPECT_FALSE(overlayOpen());
        EXPECT_TRUE(popupOpen());
        EXPECT_EQ(urlsFrom(m_mark), (std::vector<std::string>{entryUrl("bindSid")}));
    }
}

TEST_F(DataRecallTest, AFailedBindingShowsItsFailureAndKeepsThePopup) {
    // No answer is registered for bindSid, so the request itself fails. That shows the transfer's
    // message, not the popup's DataRecallError1.
    recall("ACC-9");
    frames(1);
    EXPECT_EQ(screenBoxes(), (std::vector<std::string>{ui("TransferringError1")}));
    EXPECT_FALSE(overlayOpen());
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(logic().getBoundAccount(), "ACC-1");
}

TEST_F(DataRecallTest, ClosingTakesThePopupAndItsFieldAway) {
    engine::RefPtr<engine::EditBox> field(m_popup->getCodeField());
    m_popup->onBack(nullptr);
    EXPECT_FALSE(popupOpen());
    // The field is not a child of the popup, so closing has to remove it separately; otherwise it
    // would stay on the scene.
    EXPECT_FALSE(field->getParent());
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{DataRecall::kButtonSound}));
}

}  // namespace
