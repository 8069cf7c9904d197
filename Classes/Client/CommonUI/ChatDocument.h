#pragma once

#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;
class WebAnswer;

// What the chat panel, its rows and the friend popup read from the game
// server's answers: scalar results, and the lists that arrive as whole XML
// documents inside the text of an element.
class ChatDocument {
public:
    // A scalar answer's number; false when the root's text does not start
    // with one (the answer then changes nothing).
    static bool scalar(WebAnswer& answer, int& value);
    // The "result" child of the root; false without one.
    static bool result(WebAnswer& answer, int& value);

    // The records of a nested document's root; false, with the list left
    // alone, when the text is not a document.
    template <class Record>
    static bool read(const std::string& text, const char* elementName, std::vector<Record>& records);

    static int intAttribute(const TiXmlElement& element, const char* name);
    static std::string textAttribute(const TiXmlElement& element, const char* name);

private:
    // The root's children of that name, the text parsed into doc; none, with
    // doc empty, when the text is not a document (logged).
    static std::vector<const TiXmlElement*> children(const std::string& text, const char* elementName,
                                                     TiXmlDocument& doc);
};
