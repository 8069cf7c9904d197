// The HTTP client through libcurl against a real server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HttpTestSender.h"
#include "RefusingPort.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"

namespace {

using namespace engine;

using httptest::Answer;
using httptest::Sender;

// Runs a server on its own thread while the test thread sends and steps the director. Answers
// reach the sender only during those steps, so tests wait by running frames, not by blocking.
class HttpLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // No back end is set after this, so requests go out over the network.
        HttpClient::getInstance()->reset();
        m_server.Get("/data", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<root><result>1</result></root>", "text/xml");
        });
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Sends the content type and the body back in one text, so a single comparison covers
            // both.
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        m_server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // The timing test relies on this delay as its lower limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content("slow", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known to the test and free ports
        // are picked by the system. A negative result means the bind failed.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        // Listening blocks until the server is stopped, hence the thread; the wait after it keeps
        // a test from sending before the server runs.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_sender = engine::create<Sender>();
        AutoreleasePool::getInstance()->drain();
    }
    void TearDown() override {
        HttpClient::getInstance()->reset();
        // Stopping makes the listen call return, so the join can finish. The thread must be joined
        // before it is destroyed, or the program ends. It is not joinable when SetUp gave up at
        // the port check.
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
        m_sender = nullptr;
        Director::getInstance()->reset();
    }

    std::string url(const std::string& path, int port = 0) const {
        // Port 0 stands for the test server's own port; another value aims the request elsewhere.
        return "http://127.0.0.1:" + std::to_string(port ? port : m_port) + path;
    }

    void send(const std::string& address, const std::string& tag, const std::string* body = nullptr) {
        httptest::send(m_sender.get(), address, tag, body);
    }

    // Runs frames until `count` answers arrived; at most 10 s.
    void waitForAnswers(size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each step may deliver answers, and the short sleep gives the other threads time. The
        // deadline turns a lost answer into a failed count instead of a hang.
        while (m_sender->m_answers.size() < count && std::chrono::steady_clock::now() < deadline) {
            Director::getInstance()->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(count, m_sender->m_answers.size());
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    RefPtr<Sender> m_sender;
};

TEST_F(HttpLoopbackTest, GetAndFormPostReachTheServerAndAnswerOnTheMainThread) {
    LogCapture log;
    // Already percent-encoded: the client must send these bytes as they are, so a%26b%3Dc comes
    // back unchanged and is not encoded twice.
    std::string body = "uid=42&name=a%26b%3Dc&key=0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    send(url("/data"), "get");
    send(url("/echo"), "post", &body);
    EXPECT_TRUE(m_sender->m_answers.empty());
    waitForAnswers(2);
    // The two requests may finish in either order, so the expected body is chosen by tag, not by
    // position.
    for (const Answer& answer : m_sender->m_answers) {
        SCOPED_TRACE(answer.tag);
        EXPECT_TRUE(answer.succeed);
        EXPECT_EQ(200, answer.code);
        EXPECT_EQ("", answer.error);
        // The call-back must run on the thread that steps the director, so that senders can touch
        // their own state without locks.
        EXPECT_EQ(std::this_thread::get_id(), answer.thread);
        std::string expected = answer.tag == "get" ? "<root><result>1</result></root>"
                                                   : "application/x-www-form-urlencoded|" + body;
        EXPECT_EQ(expected, answer.body);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HttpLoopbackTest, FailuresCarryTheirStatusAndError) {
    send(url("/missing"), "404");
    send(url("/data", refusingPort()), "refused");
    waitForAnswers(2);
    for (const Answer& answer : m_sender->m_answers) {
        SCOPED_TRACE(answer.tag);
        EXPECT_FALSE(answer.succeed);
        if (answer.tag == "404") {
            EXPECT_EQ(404, answer.code);
            EXPECT_EQ("HTTP status 404", answer.error);
        } else {
            // No HTTP answer came, so there is no status. The wording of the error is left open
            // and only has to be there.
            EXPECT_EQ(0, answer.code);
            EXPECT_FALSE(answer.error.empty());
        }
    }
}

TEST_F(HttpLoopbackTest, SlowAnswerArrivesAndHoldsUpNoOtherRequest) {
    auto started = std::chrono::steady_clock::now();
    send(url("/slow"), "slow");
    send(url("/data"), "fast");
    waitForAnswers(2);
    // Sent second but answered first: the requests run side by side, and answers come as they
    // finish.
    EXPECT_EQ("fast", m_sender->m_answers[0].tag);
    EXPECT_EQ("slow", m_sender->m_answers[1].tag);
    EXPECT_TRUE(m_sender->m_answers[1].succeed);
    EXPECT_EQ("slow", m_sender->m_answers[1].body);
    // The clock started before the first send, so a shorter time would mean the slow handler's
    // delay was never waited for.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
}

}  // namespace
