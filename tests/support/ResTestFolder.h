#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Model/GameRes.h"
#include "platform/files/FileUtils.h"

// A fresh folder per test: "bundle/" stands for the read-only resources
// (with "data/" and "langruage/"), "writable/" for the engine's writable
// folder. The file utilities and the resource tables point at it while the
// object lives and are reset afterwards.
class ResTestFolder {
public:
    explicit ResTestFolder(const std::string& bundle = "") {
        char pattern[] = "/tmp/velmora-res-XXXXXX";
        m_root = ::mkdtemp(pattern);
        std::filesystem::create_directories(m_root + "/bundle/data");
        std::filesystem::create_directories(m_root + "/bundle/langruage");
        std::filesystem::create_directories(writable());
        GameRes::reset();
        auto& files = *engine::FileUtils::getInstance();
        files.setResourceRoot(m_root + "/bundle/");
        files.setSearchPaths({bundle.empty() ? m_root + "/bundle/" : bundle});
        files.setWritablePath(writable());
    }

    ~ResTestFolder() {
        GameRes::reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(m_root);
    }

    ResTestFolder(const ResTestFolder&) = delete;
    ResTestFolder& operator=(const ResTestFolder&) = delete;

    std::string root() const { return m_root; }
    std::string writable() const { return m_root + "/writable/"; }
    std::string cacheFolder() const { return writable() + "dataTmp/"; }

    // A data file of the bundle ("skill.xml" goes to "data/", "uimessage.xml"
    // to "langruage/").
    void writeBundle(const std::string& name, const std::string& text) const {
        std::string folder = name == "uimessage.xml" ? "/bundle/langruage/" : "/bundle/data/";
        write(m_root + folder + name, text);
    }

    void writeCache(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(cacheFolder());
        write(cacheFolder() + name, text);
    }

    std::string readCache(const std::string& name) const { return read(cacheFolder() + name); }

    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string m_root;
};
