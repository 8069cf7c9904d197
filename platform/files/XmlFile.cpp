/*
 * Resolves a name through the search paths, reads the file whole and hands the text to XmlText.
 */
#include "platform/files/XmlFile.h"

#include <tinyxml.h>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/files/XmlText.h"

namespace engine {

bool XmlFile::load(const std::string& fileName, TiXmlDocument& document) {
    FileUtils& files = *FileUtils::getInstance();
    std::string bytes;
    if (!files.getFileData(files.fullPathForFilename(fileName), bytes)) return false;
    std::string error;
    if (!XmlText::parse(bytes, document, error)) {
        // Logs parse errors under the requested name; read failures are left to getFileData's
        // optional notice.
        log("%s: %s", fileName.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
