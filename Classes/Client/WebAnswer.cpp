/*
 * Wraps one HTTP response for its handler: it records success, code and tag, gives null-tolerant
 * access to the XML and closes the waiting overlay belonging to its ticket. A handler asks
 * readable() first, since the document root can be null. The overlay is closed at most once per
 * answer, whichever method gets there first.
 */
#include "Client/WebAnswer.h"

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/files/XmlText.h"
#include "platform/net/HttpResponse.h"
#include "platform/nodes/Scene.h"

namespace {
// TinyXML's own default: the columns an error names.
constexpr int kTabSize = 4;
}  // namespace

WebAnswer::WebAnswer(engine::HttpResponse* response, int ticket) : m_ticket(ticket) {
    m_failed = !response->isSucceed();
    m_code = response->getResponseCode();
    if (engine::HttpRequest* request = response->getHttpRequest()) m_tag = request->getTag();
}

bool WebAnswer::readable() {
    // A failed transfer returns here without touching the overlay; the close below is for an
    // answer that arrived but has no root.
    if (m_failed) return false;
    if (root()) return true;
    closeOverlay(false);
    return false;
}

TiXmlElement* WebAnswer::result(const char* rootName) {
    TiXmlElement* element = root();
    return element && element->ValueStr() == rootName ? element : nullptr;
}

TiXmlElement* WebAnswer::table() {
    TiXmlElement* element = root();
    return element ? element->FirstChildElement("Table") : nullptr;
}

std::string WebAnswer::text(const TiXmlElement* element) {
    const char* value = element ? element->GetText() : nullptr;
    return value ? value : "";
}

bool WebAnswer::hasText(const TiXmlElement* element) {
    // Tells a written "0" from an absent or empty element, which number() alone does not report.
    const char* value = element ? element->GetText() : nullptr;
    return value && *value;
}

int WebAnswer::number(const TiXmlElement* element) {
    return clampedAtoi(text(element).c_str());
}

std::string WebAnswer::childText(const TiXmlElement* parent, const char* name) {
    return text(parent ? parent->FirstChildElement(name) : nullptr);
}

int WebAnswer::childInt(const TiXmlElement* parent, const char* name) {
    return number(parent ? parent->FirstChildElement(name) : nullptr);
}

// Leaves value untouched when the child is absent, so a caller's default survives; a present but
// empty child still overwrites it.
bool WebAnswer::childInt(const TiXmlElement* parent, const char* name, int& value) {
    const TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    if (!child) return false;
    value = number(child);
    return true;
}

// Parses XML carried as text inside an element. The returned element belongs to doc, so the caller
// must keep doc alive while using it.
TiXmlElement* WebAnswer::nested(const TiXmlElement* parent, const char* name, TiXmlDocument& doc) {
    std::string inner = childText(parent, name);
    std::string error;
    if (inner.empty() || !parse(inner, doc, error)) return nullptr;
    return doc.RootElement();
}

bool WebAnswer::parse(const std::string& text, TiXmlDocument& doc, std::string& error) {
    // No answer reader asks where an element stood, and tracking it is a
    // sixth of a large answer's parse; a malformed answer is read again
    // with it for the line its error names.
    doc.SetTabSize(0);
    if (engine::XmlText::parse(text, doc, error)) return true;
    doc.SetTabSize(kTabSize);
    return engine::XmlText::parse(text, doc, error);
}

void WebAnswer::closeOverlay(bool ok) {
    if (m_overlayHandled) return;
    // Set before the call, so a close that leads back here does nothing the second time.
    m_overlayHandled = true;
    if (m_ticket != Transferring::kNoTicket) Transferring::onTransferringClosed(ok, m_ticket);
}

void WebAnswer::finish() {
    closeOverlay(true);
}

void WebAnswer::showMessage(const std::string& key, engine::Node* node) {
    // Without a node of its own, the message goes onto the running scene.
    if (!node) node = engine::Director::getInstance()->getRunningScene();
    MessageBox2::onSetMessage(GameRes::resGetUIMessage(key, true), node, true, "", nullptr);
}
