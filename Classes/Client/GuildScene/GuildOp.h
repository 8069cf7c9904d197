#pragma once

#include <string>

#include "platform/nodes/Layer.h"

// The guild member operation popup a member row opens for the guild
// master; it stands in for the popup until the guild screens are built. It
// keeps the member it was given.
class GuildOp : public engine::Layer {
public:
    static GuildOp* create();
    static GuildOp* Load();

    void setMember(const std::string& uid, const std::string& name);
    const std::string& getUid() const { return m_uid; }
    const std::string& getName() const { return m_name; }

protected:
    GuildOp() = default;

private:
    std::string m_uid;
    std::string m_name;
};
