/*
 * Builds a form body pair by pair, escaping names and values as they are added.
 */
#include "platform/net/HttpForm.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

// Adding a=1 and then b="x y" gives "a=1&b=x+y".
HttpForm& HttpForm::add(const std::string& name, const std::string& value) {
    if (!m_body.empty()) m_body += '&';
    m_body += escape(name);
    m_body += '=';
    m_body += escape(value);
    return *this;
}

std::string HttpForm::escape(const std::string& text) {
    if (text.empty()) return text;
    // libcurl ignores the handle since 7.82.
    std::unique_ptr<char, void (*)(void*)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    if (!escaped) return "";
    std::string form;
    for (const char* c = escaped.get(); *c; ++c) {
        // A typed "+" is already "%2B" and a typed "%" is "%25", so only real spaces match here.
        if (c[0] == '%' && c[1] == '2' && c[2] == '0') {
            form += '+';
            c += 2;
        } else {
            form += *c;
        }
    }
    return form;
}

}  // namespace engine
