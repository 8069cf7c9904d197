#pragma once

#include <string>

class TiXmlDocument;

namespace engine {

// Reads an XML data file found through the search paths.
class XmlFile {
public:
    // False when the file is missing, unreadable or not XML with a root.
    static bool load(const std::string& fileName, TiXmlDocument& document);
};

}  // namespace engine
