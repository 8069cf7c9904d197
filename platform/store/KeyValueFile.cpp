/*
 * Keeps string pairs in memory and stores them as an XML file of entry elements. Each access goes
 * through load(), which reads the file on first use; changes reach the disk when flush() is
 * called. Text that XML would not carry unchanged is written in hexadecimal under a second
 * attribute name. A file that does not read is moved aside, and if that fails m_keepFile blocks
 * flush() so the old bytes are not overwritten.
 */
#include "platform/store/KeyValueFile.h"

#include <tinyxml.h>

#include <boost/algorithm/hex.hpp>
#include <cstdio>
#include <exception>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/files/XmlText.h"

namespace engine {
namespace {

// Tried in turn for a file kept aside; beyond that it stays where it is.
constexpr int kAsideNames = 100;

// Text that TinyXML writes and reads back unchanged in an attribute.
bool isPlain(const std::string& text) {
    // A zero byte would cut the text where it is read as a C string. TinyXML writes "&#x"
    // unescaped, taking it for a character reference, so it would come back as something else.
    if (text.find('\0') != std::string::npos || text.find("&#x") != std::string::npos) return false;
    for (char c : text) {
        // Without the cast, bytes from 0x80 up are negative where char is signed and would pass
        // for control characters.
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return XmlText::firstBadUtf8(text.c_str()) < 0;
}

void putText(TiXmlElement& element, const char* plainName, const char* hexName, const std::string& text) {
    if (isPlain(text)) {
        element.SetAttribute(plainName, text);
        return;
    }
    std::string hex;
    // A letter A followed by a newline becomes 410A.
    boost::algorithm::hex(text.begin(), text.end(), std::back_inserter(hex));
    element.SetAttribute(hexName, hex);
}

// An absent text reads as empty; false only when the hexadecimal form is
// broken.
bool getText(const TiXmlElement& element, const char* plainName, const char* hexName, std::string& text) {
    text.clear();
    // The plain form wins if an element carries both.
    if (const char* plain = element.Attribute(plainName)) {
        text = plain;
        return true;
    }
    const char* hex = element.Attribute(hexName);
    if (!hex) return true;
    try {
        // Throws on an odd number of digits or on a character that is no hexadecimal digit. The
        // text may be half filled by then, so callers must drop it on false.
        boost::algorithm::unhex(hex, std::back_inserter(text));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::string KeyValueFile::path() const {
    return FileUtils::getInstance()->getWritablePath() + m_fileName;
}

void KeyValueFile::load() {
    if (m_loaded) return;
    // Set before reading, so a file that fails is handled once and not again on each access.
    m_loaded = true;
    // Nothing yet, or something that is no file (a flush then fails on it).
    FileUtils& files = *FileUtils::getInstance();
    if (!files.isFileExist(path())) return;
    std::string bytes;
    std::string error = "unreadable";
    if (files.getFileData(path(), bytes) && read(bytes, error)) return;
    // read() adds entries as it goes, so those before the broken one are dropped too: the store
    // starts either complete or empty.
    m_values.clear();
    keepAside(error);
}

bool KeyValueFile::read(const std::string& bytes, std::string& error) {
    TiXmlDocument document;
    if (!XmlText::parse(bytes, document, error)) return false;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry")) {
        // An entry without a key attribute is skipped, while one with an empty key is kept.
        if (!e->Attribute("key") && !e->Attribute("keyHex")) continue;
        std::string key;
        std::string value;
        if (!getText(*e, "key", "keyHex", key) || !getText(*e, "value", "hex", value)) {
            error = "broken hexadecimal text at line " + std::to_string(e->Row());
            return false;
        }
        // Of entries with the same key the last one stays.
        m_values[key] = value;
    }
    return true;
}

void KeyValueFile::keepAside(const std::string& why) {
    std::string from = path();
    for (int n = 1; n <= kAsideNames; ++n) {
        // The names tried are .corrupt, then .corrupt-2 up to .corrupt-100. Earlier copies are not
        // replaced.
        std::string to = from + ".corrupt" + (n > 1 ? "-" + std::to_string(n) : "");
        if (FileUtils::getInstance()->isFileExist(to)) continue;
        // A failed rename ends the search; further names are not tried.
        if (!FileUtils::getInstance()->renameFile(from, to)) break;
        log("%s does not read as a store (%s); kept aside as %s", m_fileName.c_str(), why.c_str(),
            to.c_str());
        return;
    }
    m_keepFile = true;
    log("%s does not read as a store (%s) and cannot be moved aside; it is left as it is", m_fileName.c_str(),
        why.c_str());
}

bool KeyValueFile::has(const std::string& key) {
    load();
    return m_values.count(key) != 0;
}

std::string KeyValueFile::get(const std::string& key) {
    load();
    auto found = m_values.find(key);
    // An absent key and an empty value look the same here; has() tells them apart.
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
    // Needed even when nothing was read before, as an unloaded store would otherwise be written
    // out empty over the existing file.
    load();
    if (m_keepFile) return false;
    TiXmlDocument document;
    // LinkEndChild takes ownership, so the document frees the nodes made with new here.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* root = new TiXmlElement("store");
    document.LinkEndChild(root);
    for (const auto& entry : m_values) {
        auto* element = new TiXmlElement("entry");
        putText(*element, "key", "keyHex", entry.first);
        putText(*element, "value", "hex", entry.second);
        root->LinkEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    FileUtils& files = *FileUtils::getInstance();
    // Its result is not looked at, because the write below reports a directory that is still
    // absent.
    files.createDirectory(files.getWritablePath());
    return files.writeFileAtomically(path(), printer.Str(), m_mode);
}

// Changes not flushed are lost. The next access reads the file again, and a file that could not be
// moved aside gets another try.
void KeyValueFile::unload() {
    m_values.clear();
    m_loaded = false;
    m_keepFile = false;
}

}  // namespace engine
