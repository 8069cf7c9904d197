#pragma once

#include <tinyxml.h>

#include <string>

namespace engine {
class HttpResponse;
class Node;
}  // namespace engine

// The answer to one web request as its handler reads it (WebRequest sends
// the request and builds this). A transport failure has no body and its
// busy overlay is already closed as failed; otherwise the body is parsed
// as XML, and root() is null when it is not XML or has no root, so a
// handler that starts from root() does nothing on either.
//
// The readers follow the services' conventions: the text of an element is
// its first child when that is text, "" for an element without text and
// for a missing one; a number is the text's leading decimal number kept
// inside the int range (0 without one).
//
// The request's busy overlay, when it opened one, is closed as done after
// the handler unless the handler closed it itself or kept it open for a
// later answer.
class WebAnswer {
public:
    WebAnswer(engine::HttpResponse* response, int ticket);
    WebAnswer(const WebAnswer&) = delete;
    WebAnswer& operator=(const WebAnswer&) = delete;

    bool failed() const { return m_failed; }
    long code() const { return m_code; }
    // The request's tag ("" for all but the data-file downloads).
    const std::string& tag() const { return m_tag; }

    TiXmlElement* root() { return m_document.RootElement(); }
    TiXmlDocument& document() { return m_document; }
    // Scalar answers: the root's text is the whole answer.
    std::string rootText() { return text(root()); }
    int rootInt() { return number(root()); }
    bool hasRootText() { return hasText(root()); }
    // Whether there is a document to read: not after a transport failure
    // (its overlay already closed as failed), nor for a body that is not
    // XML or has no root, which closes the request's overlay as failed.
    bool readable();
    // Result records: the root when it has this name, else null.
    TiXmlElement* result(const char* rootName);
    // Tables: the root's "Table" child, or null.
    TiXmlElement* table();

    static std::string text(const TiXmlElement* element);
    static bool hasText(const TiXmlElement* element);
    static int number(const TiXmlElement* element);
    static std::string childText(const TiXmlElement* parent, const char* name);
    static int childInt(const TiXmlElement* parent, const char* name);
    // The child's number into value when the child is there; false, with
    // value untouched, when it is missing.
    static bool childInt(const TiXmlElement* parent, const char* name, int& value);
    // A child whose text is itself a whole XML document, parsed into doc:
    // its root, or null when the child, its text or its root is missing.
    static TiXmlElement* nested(const TiXmlElement* parent, const char* name, TiXmlDocument& doc);
    // Text from a web service into a document: the one way every answer
    // becomes XML. False, with the document empty, when it is not XML.
    static bool parse(const std::string& text, TiXmlDocument& doc, std::string& error);

    // The busy overlay of the request: its ticket (Transferring::kNoTicket
    // when it opened none).
    int ticket() const { return m_ticket; }
    // Closes it now: done, or failed (the failure box with the request's
    // retry event). Later closes of this answer do nothing.
    void closeOverlay(bool ok);
    // Leaves it open; whoever holds the ticket closes it later.
    void keepOverlay() { m_overlayHandled = true; }

    // A failure code's box: the UI message of the key in a one-button box
    // over the node, or over the running scene when none is given.
    static void showMessage(const std::string& key, engine::Node* node = nullptr);

private:
    friend class WebRequest;
    // After the handler: the overlay closed as done unless handled.
    void finish();

    bool m_failed = false;
    long m_code = 0;
    std::string m_tag;
    TiXmlDocument m_document;
    int m_ticket;
    bool m_overlayHandled = false;
};
