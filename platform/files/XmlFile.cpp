#include "platform/files/XmlFile.h"

#include <tinyxml.h>

#include "platform/files/FileUtils.h"

namespace engine {

bool XmlFile::load(const std::string& fileName, TiXmlDocument& document) {
    FileUtils& files = *FileUtils::getInstance();
    std::string bytes;
    if (!files.getFileData(files.fullPathForFilename(fileName), bytes)) return false;
    document.Parse(bytes.c_str());
    return !document.Error() && document.RootElement();
}

}  // namespace engine
