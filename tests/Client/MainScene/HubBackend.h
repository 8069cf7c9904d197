#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/net/HttpBackend.h"

// The hub tests' web back end: each URL has one current answer, which a
// later one replaces (a hub shown again asks the same questions and a test
// changes what they find); a URL without an answer fails with 404; a held
// URL's requests wait until released. Answers arrive in the frame after the
// request, as from the engine's HTTP client.
class HubBackend : public engine::HttpBackend {
public:
    struct Sent {
        std::string url;
        bool post = false;
        std::string body;
    };

    void setAnswer(const std::string& url, const std::string& document);
    void setFailure(const std::string& url);
    void hold(const std::string& url) { m_held.insert(url); }
    // The waiting requests of the URL get its current answer.
    void release(const std::string& url);

    const std::vector<Sent>& sent() const { return m_sent; }
    void start(const engine::HttpJob& job, Done done) override;

private:
    engine::HttpResult answerFor(const engine::HttpJob& job) const;

    std::map<std::string, engine::HttpResult> m_answers;
    std::set<std::string> m_held;
    std::vector<std::pair<engine::HttpJob, Done>> m_waiting;
    std::vector<Sent> m_sent;
};
