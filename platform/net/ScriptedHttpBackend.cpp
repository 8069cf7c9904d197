/*
 * Answers jobs from a script instead of a network. start() records the job and picks its answer,
 * then either calls done at once or stores both until release().
 */
#include "platform/net/ScriptedHttpBackend.h"

namespace engine {

void ScriptedHttpBackend::addAnswer(const std::string& url, const std::string& document, long code) {
    HttpResult result;
    result.code = code;
    result.succeed = code >= 200 && code < 300;
    result.body.assign(document.begin(), document.end());
    if (!result.succeed) result.error = "HTTP status " + std::to_string(code);
    m_answers[url].push_back(result);
}

void ScriptedHttpBackend::addFailure(const std::string& url, const std::string& error) {
    HttpResult result;
    result.error = error;
    m_answers[url].push_back(result);
}

HttpResult ScriptedHttpBackend::answerFor(const HttpJob& job) {
    HttpResult result;
    auto found = m_answers.find(job.url);
    if (found == m_answers.end()) {
        result.code = 404;
        result.error = "no scripted answer";
    } else {
        result = found->second.front();
        // The last answer stays in the queue: with A and B added, three requests get A, B, B.
        if (found->second.size() > 1) found->second.pop_front();
    }
    result.id = job.id;
    return result;
}

void ScriptedHttpBackend::start(const HttpJob& job, Done done) {
    m_sent.push_back(Sent{job.url, job.post, job.body});
    // Picked on sending, even when held, so answers added later do not change it.
    HttpResult result = answerFor(job);
    if (!m_hold) {
        done(std::move(result));
        return;
    }
    // The key is the job's index in sent().
    m_held[m_sent.size() - 1] = Held{std::move(result), std::move(done)};
}

bool ScriptedHttpBackend::release(size_t sentIndex) {
    auto found = m_held.find(sentIndex);
    if (found == m_held.end()) return false;
    Held held = std::move(found->second);
    // Erased before done runs, so the same answer cannot be released twice.
    m_held.erase(found);
    held.done(std::move(held.result));
    return true;
}

// Goes from the lowest index up, in the order sent.
void ScriptedHttpBackend::releaseAll() {
    while (!m_held.empty()) release(m_held.begin()->first);
}

}  // namespace engine
