#include "platform/store/KeyValueFile.h"

#include <tinyxml.h>

#include "platform/files/FileUtils.h"

namespace engine {

std::string KeyValueFile::path() const {
    return FileUtils::getInstance()->getWritablePath() + m_fileName;
}

void KeyValueFile::load() {
    if (m_loaded) return;
    m_loaded = true;
    std::string bytes;
    if (!FileUtils::getInstance()->getFileData(path(), bytes)) return;
    TiXmlDocument document;
    document.Parse(bytes.c_str());
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement("entry") : nullptr; e;
         e = e->NextSiblingElement("entry")) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        if (key) m_values[key] = value ? value : "";
    }
}

bool KeyValueFile::has(const std::string& key) {
    load();
    return m_values.count(key) != 0;
}

std::string KeyValueFile::get(const std::string& key) {
    load();
    auto found = m_values.find(key);
    return found == m_values.end() ? "" : found->second;
}

void KeyValueFile::set(const std::string& key, const std::string& value) {
    load();
    m_values[key] = value;
}

void KeyValueFile::remove(const std::string& key) {
    load();
    m_values.erase(key);
}

bool KeyValueFile::flush() {
    load();
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* root = new TiXmlElement("store");
    document.LinkEndChild(root);
    for (const auto& entry : m_values) {
        auto* element = new TiXmlElement("entry");
        element->SetAttribute("key", entry.first);
        element->SetAttribute("value", entry.second);
        root->LinkEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    FileUtils& files = *FileUtils::getInstance();
    files.createDirectory(files.getWritablePath());
    return files.writeFileAtomically(path(), printer.Str(), m_mode);
}

void KeyValueFile::unload() {
    m_values.clear();
    m_loaded = false;
}

}  // namespace engine
