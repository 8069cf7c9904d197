// The HTTP client over the scripted back end: what is recorded, when and
// in which order answers arrive, and how long targets are kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HttpTestSender.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/base/WeakRef.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

using namespace engine;

using httptest::Answer;
using httptest::Sender;

// Puts a new scripted back end under the shared client for each test. A test scripts answers,
// sends, then steps the director, since answers are handed over in a frame; what came back is read
// from the sender's list.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        m_backend = std::make_shared<ScriptedHttpBackend>();
        HttpClient::getInstance()->setBackend(m_backend);
        m_sender = engine::create<Sender>();
        // Once the pool lets go, m_sender is what keeps the sender alive, and no leftovers reach
        // the test.
        AutoreleasePool::getInstance()->drain();
    }
    void TearDown() override {
        // The client goes first, as its pending requests hold their targets; after that, clearing
        // m_sender can really free the sender.
        HttpClient::getInstance()->reset();
        m_sender = nullptr;
        Director::getInstance()->reset();
    }

    void send(const std::string& url, const std::string& tag, const std::string& body = "",
              Sender* sender = nullptr) {
        // An empty body is passed on as null and so makes a GET; without a sender the fixture's
        // own is used.
        httptest::send(sender ? sender : m_sender.get(), url, tag, body.empty() ? nullptr : &body);
    }

    // A held request from a sender that goes away before its answer.
    WeakRef<Sender> sendFromALeavingSender() {
        // Holding must be on before the send, or the next frame would deliver the answer and end
        // the request's hold on its sender.
        m_backend->holdAnswers(true);
        Sender* leaving = engine::create<Sender>();
        WeakRef<Sender> watch(leaving);
        send("http://game/a", "a", "", leaving);
        // The pool gives up its reference here, leaving the pending request as the one owner; the
        // returned weak reference only watches.
        AutoreleasePool::getInstance()->drain();
        return watch;
    }

    std::vector<std::string> tags() const {
        std::vector<std::string> tags;
        for (const Answer& answer : m_sender->m_answers) tags.push_back(answer.tag);
        return tags;
    }

    std::shared_ptr<ScriptedHttpBackend> m_backend;
    RefPtr<Sender> m_sender;
};

TEST_F(HttpClientTest, RecordsEveryRequestAndAnswersInTheNextFrame) {
    LogCapture log;
    // The length is given because a plain literal would end at the NUL: 7 for the opening tag, 1
    // for the NUL, 1 for x and 8 for the closing tag make 17.
    m_backend->addAnswer("http://game/velmora.asmx/getUserData", std::string("<Table>\0x</Table>", 17));
    m_backend->addAnswer("http://game/data/skill.xml", "<skill/>");
    send("http://game/velmora.asmx/getUserData", "", "uid=7&key=0123abcd&sn=5");
    send("http://game/data/skill.xml", "skill.xml");
    EXPECT_TRUE(m_sender->m_answers.empty()) << "never inside send";
    EXPECT_EQ(2u, HttpClient::getInstance()->pendingCount());

    // One frame is enough for both answers, and they come in the order sent.
    Director::getInstance()->step();
    ASSERT_EQ(2u, m_sender->m_answers.size());
    const Answer& post = m_sender->m_answers[0];
    EXPECT_TRUE(post.succeed);
    EXPECT_EQ(200, post.code);
    EXPECT_EQ(std::string("<Table>\0x</Table>", 17), post.body) << "the body is bytes, NULs included";
    EXPECT_EQ("skill.xml", m_sender->m_answers[1].tag);
    EXPECT_EQ(0u, HttpClient::getInstance()->pendingCount());

    const auto& sent = m_backend->sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("http://game/velmora.asmx/getUserData", sent[0].url);
    EXPECT_TRUE(sent[0].post);
    EXPECT_EQ("uid=7&key=0123abcd&sn=5", sent[0].body);
    EXPECT_FALSE(sent[1].post);
    EXPECT_TRUE(log.lines().empty()) << "request bodies carry signatures: the client logs nothing";
}

TEST_F(HttpClientTest, HeldAnswersArriveInTheOrderTheTestReleasesThem) {
    m_backend->holdAnswers(true);
    // The requests are held under the indexes 0, 1 and 2 in the order sent, so a is 0 and c is 2.
    for (const char* tag : {"a", "b", "c"}) send(std::string("http://game/") + tag, tag);
    EXPECT_EQ(3u, m_backend->heldCount());
    Director::getInstance()->step(5);
    EXPECT_TRUE(m_sender->m_answers.empty()) << "held answers wait";

    EXPECT_TRUE(m_backend->release(2));
    EXPECT_TRUE(m_backend->release(0));
    EXPECT_TRUE(m_sender->m_answers.empty()) << "a released answer still waits for the next frame";
    Director::getInstance()->step();
    EXPECT_EQ((std::vector<std::string>{"c", "a"}), tags());
    // Indexes do not move up when an answer goes: 0 still means a, which is spent, and not b,
    // which is still held.
    EXPECT_FALSE(m_backend->release(0)) << "an answer is released once";
    // Just b is left, so it is added once and the two earlier answers do not come again.
    m_backend->releaseAll();
    Director::getInstance()->step();
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), tags());
}

TEST_F(HttpClientTest, AnswersOfAUrlAreUsedInTurnAndUnknownUrlsFail) {
    // Two answers for one address are used in turn, and the last one then repeats: the third
    // request gets state 1 again.
    m_backend->addAnswer("http://game/state", "<state>0</state>");
    m_backend->addAnswer("http://game/state", "<state>1</state>");
    m_backend->addFailure("http://game/down", "Couldn't connect to server");
    m_backend->addAnswer("http://game/gone", "missing", 404);
    for (const char* url : {"http://game/state", "http://game/state", "http://game/state", "http://game/down",
                            "http://game/gone", "http://game/unscripted"}) {
        send(url, url);
    }
    Director::getInstance()->step();
    struct Row {
        bool succeed;
        long code;
        const char* body;
        const char* error;
    };
    // In the order of the sends above. A failed connection has code 0 and its own error text, a
    // 404 fails but keeps its body, and an address without a script is answered as a 404 with an
    // empty body.
    const Row rows[] = {
        {true, 200, "<state>0</state>", ""},        {true, 200, "<state>1</state>", ""},
        {true, 200, "<state>1</state>", ""},        {false, 0, "", "Couldn't connect to server"},
        {false, 404, "missing", "HTTP status 404"}, {false, 404, "", "no scripted answer"}};
    // Asserted, not just expected, because the loop below indexes six answers.
    ASSERT_EQ(6u, m_sender->m_answers.size());
    for (size_t i = 0; i < 6; ++i) {
        const Answer& answer = m_sender->m_answers[i];
        SCOPED_TRACE(std::to_string(i) + " " + answer.tag);
        EXPECT_EQ(rows[i].succeed, answer.succeed);
        EXPECT_EQ(rows[i].code, answer.code);
        EXPECT_EQ(rows[i].body, answer.body);
        EXPECT_EQ(rows[i].error, answer.error);
    }
}

TEST_F(HttpClientTest, TargetIsKeptAliveUntilItsCallBackHasRun) {
    WeakRef<Sender> watch = sendFromALeavingSender();
    // Several frames pass with the answer held, so it is the pending request, not a lack of
    // frames, that keeps the sender alive.
    Director::getInstance()->step(3);
    ASSERT_TRUE(watch.get()) << "the screen left, the request still holds it";
    m_backend->releaseAll();
    Director::getInstance()->step();
    EXPECT_FALSE(watch.get()) << "let go once its answer has been delivered";
}

TEST_F(HttpClientTest, ResetForgetsPendingRequestsAndTheirTargets) {
    WeakRef<Sender> watch = sendFromALeavingSender();
    HttpClient::getInstance()->reset();
    // Checked before any answer is released: the reset alone must drop the request's hold on its
    // target.
    EXPECT_FALSE(watch.get());
    // The test still owns the back end, so the held answer can be released after the reset; its
    // request is forgotten and nothing becomes pending again.
    m_backend->releaseAll();
    Director::getInstance()->step();
    EXPECT_EQ(0u, HttpClient::getInstance()->pendingCount());
}

}  // namespace
