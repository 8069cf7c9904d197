#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpBackend.h"

namespace engine {

// A back end for tests, on the main thread. It records every request and
// answers from canned documents by exact URL. A URL's answers are used in
// the order they were added; the last one then repeats. A URL without an
// answer gets a failed 404 ("no scripted answer").
//
// Answers are never given inside send(): by default each goes to the
// main-thread queue at once and its call-back runs in the next frame, in
// the order sent. With holdAnswers(true) requests wait until the test
// releases them, in any order; each released answer runs in the next
// frame, in the order released.
class ScriptedHttpBackend : public HttpBackend {
public:
    struct Sent {
        std::string url;
        bool post = false;
        std::string body;
    };

    void addAnswer(const std::string& url, const std::string& document, long code = 200);
    // An exchange that never got an answer (code 0) with this error text.
    void addFailure(const std::string& url, const std::string& error);
    void holdAnswers(bool hold) { m_hold = hold; }

    const std::vector<Sent>& sent() const { return m_sent; }
    // Requests held and not released yet.
    size_t heldCount() const { return m_held.size(); }
    // Releases the answer of the request at this index of sent(); false
    // when that request is not held.
    bool release(size_t sentIndex);
    void releaseAll();

    void start(const HttpJob& job, Done done) override;

private:
    struct Held {
        HttpResult result;
        Done done;
    };

    HttpResult answerFor(const HttpJob& job);

    std::map<std::string, std::deque<HttpResult>> m_answers;
    std::vector<Sent> m_sent;
    std::map<size_t, Held> m_held;
    bool m_hold = false;
};

}  // namespace engine
