#pragma once

#include "Battle/Board/CBejeweledTable.h"

// The built-in table of the 20 stone types, the same on the server board and
// in the client view. Immutable once built.
class CBejeweledTableMap {
public:
    // Inline: stones look their type up all through a move's resolution.
    static const CBejeweledTableMap& getInstance() {
        static const CBejeweledTableMap s_instance;
        return s_instance;
    }

    // The row of a TID, or null for a TID the table does not know.
    const CBejeweledTable* find(int tid) const {
        return tid >= 1 && tid <= kRowCount ? &m_rows[tid - 1] : nullptr;
    }

    static constexpr int kRowCount = 20;

private:
    CBejeweledTableMap();

    CBejeweledTable m_rows[kRowCount];
};
