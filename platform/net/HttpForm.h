#pragma once

#include <string>

namespace engine {

// The body of an application/x-www-form-urlencoded POST: name=value pairs
// joined by "&" in the order added. Every name and value is escaped with
// libcurl's escaping (letters, digits and "-._~" kept, every other byte as
// "%XX"), except that a space becomes "+", so texts a player typed ("&",
// "=", "+", non-ASCII) reach the server unchanged.
//
//   request->setRequestData(engine::HttpForm().add("uid", uid).add("name", name).str());
class HttpForm {
public:
    HttpForm& add(const std::string& name, const std::string& value);
    HttpForm& add(const std::string& name, const char* value) { return add(name, std::string(value)); }
    HttpForm& add(const std::string& name, long long value) { return add(name, std::to_string(value)); }
    HttpForm& add(const std::string& name, int value) { return add(name, std::to_string(value)); }

    const std::string& str() const { return m_body; }
    bool empty() const { return m_body.empty(); }

    static std::string escape(const std::string& text);

private:
    std::string m_body;
};

}  // namespace engine
