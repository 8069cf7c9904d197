#pragma once

#include "platform/nodes/Layer.h"

// The guild frame the chat panel shows on its guild tab; it stands in for
// the frame until the guild screens are built. It keeps only its current
// page, which the chat rows read.
class GuildFrame : public engine::Layer {
public:
    enum Page { kMembers = 1, kCentre = 2, kSettings = 3, kGuildList = 4 };

    static GuildFrame* create();
    static GuildFrame* Load();

    int getCurrentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }

protected:
    GuildFrame() = default;

private:
    int m_currentPage = kMembers;
};
