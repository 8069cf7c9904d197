#include "Battle/Board/CLogicBejeweledBoard.h"

#include "Battle/Board/ColourPlanes.h"
#include "Battle/Board/LineArms.h"

namespace {
constexpr std::size_t kUsualLines = 4;

// The flood of seekEliminate. Groups only grow while it runs, so each cell's
// record is found through a position map in place of a scan.
class Flood {
public:
    Flood(const PaddedGrid& m, CCXYZTOGroups& groups) : m_m(m), m_groups(groups) {
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            for (int r = 0; r < static_cast<int>(groups[g].size()); ++r) {
                const CCXYZTO& record = groups[g][r];
                if (CLogicBejeweledBoard::onBoard(record.x, record.y) && !grouped(record.x, record.y)) {
                    m_where[record.y][record.x] = {g, r};
                }
            }
        }
    }

    bool grouped(int x, int y) const { return m_where[y][x].group >= 0; }

    void seek(int x, int y) {
        if (!LineArms::mayLine(m_m, x, y)) return;
        LineArms arms(m_m, x, y);
        for (const LineArm& arm : arms.arm) {
            if (arm.count >= 2) addLine(arm, x, y);
        }
    }

private:
    // The group is built where it ends up and dropped again when the line
    // brings no new cell.
    void addLine(const LineArm& arm, int x, int y) {
        // Followed from a member, a line is mostly grouped already: it only
        // marks its centre.
        bool fresh = !grouped(x, y);
        for (int i = 0; i < arm.count && !fresh; ++i) fresh = !grouped(arm.cells[i].x, arm.cells[i].y);
        if (!fresh) {
            record(x, y).z = 1;
            return;
        }
        int g = static_cast<int>(m_groups.size());
        CCXYZTOGroup& group = m_groups.emplace_back();
        group.reserve(arm.count + 1);
        for (int i = 0; i < arm.count; ++i) {
            if (!grouped(arm.cells[i].x, arm.cells[i].y))
                group.push_back({arm.cells[i].x, arm.cells[i].y, 0, 0, 0});
        }
        if (grouped(x, y)) {
            record(x, y).z = 1;
        } else {
            group.push_back({x, y, 1, 0, 0});
        }
        if (group.empty()) {
            m_groups.pop_back();
            return;
        }
        for (int r = 0; r < static_cast<int>(group.size()); ++r) m_where[group[r].y][group[r].x] = {g, r};
        // Indexed: the recursion appends groups and may move this one.
        for (size_t r = 0; r < m_groups[g].size(); ++r) {
            const CCXYZTO& member = m_groups[g][r];
            if (member.z == 0) seek(member.x, member.y);
        }
    }

    CCXYZTO& record(int x, int y) {
        const Where& where = m_where[y][x];
        return m_groups[where.group][where.record];
    }

    struct Where {
        int group = -1;
        int record = -1;
    };

    const PaddedGrid& m_m;
    CCXYZTOGroups& m_groups;
    Where m_where[kBoardSize][kBoardSize];
};
}  // namespace

int CLogicBejeweledBoard::isEliminateCount(const Matrix& m, int x, int y) {
    return onBoard(x, y) ? isEliminateCount(PaddedGrid(m), x, y) : 0;
}

int CLogicBejeweledBoard::isEliminateCount(const PaddedGrid& m, int x, int y) {
    return LineArms::mayLine(m, x, y) ? LineArms(m, x, y).longestLine() : 0;
}

int CLogicBejeweledBoard::getEliminatePoint(const Matrix& m, int x, int y, CEliminateInfo& info) {
    return onBoard(x, y) ? getEliminatePoint(PaddedGrid(m), x, y, info) : 0;
}

int CLogicBejeweledBoard::getEliminatePoint(const PaddedGrid& m, int x, int y, CEliminateInfo& info) {
    if (!LineArms::mayLine(m, x, y)) return 0;
    LineArms arms(m, x, y);
    for (const LineArm& arm : arms.arm) {
        if (arm.count < 2 || info.groups.full()) continue;
        CEliminateData& line = info.groups.grow();
        line.cells.clear();
        for (int i = 0; i < arm.count; ++i) line.cells.push_back({arm.cells[i].x, arm.cells[i].y});
        line.centre = {x, y};
        line.colour = arm.common;
    }
    return arms.longestLine();
}

void CLogicBejeweledBoard::seekEliminate(const Matrix& m, CCXYZTOGroups& groups, int x, int y) {
    if (!onBoard(x, y)) return;
    PaddedGrid grid(m);
    Flood(grid, groups).seek(x, y);
}

void CLogicBejeweledBoard::seekEliminate(const Matrix& m, CCXYZTOGroups& groups) {
    seekEliminate(PaddedGrid(m), groups);
}

// Only cells through which a line may pass can start a flood; a quiet
// board has none.
void CLogicBejeweledBoard::seekEliminate(const PaddedGrid& m, CCXYZTOGroups& groups) {
    seekEliminate(m, ColourPlanes(m), groups);
}

void CLogicBejeweledBoard::seekEliminate(const PaddedGrid& m, const ColourPlanes& planes,
                                         CCXYZTOGroups& groups) {
    uint64_t starts = planes.lineCells();
    if (!starts) return;
    // Room for the usual few lines, so the flood's groups are not moved as it adds them.
    groups.reserve(groups.size() + kUsualLines);
    Flood flood(m, groups);
    for (; starts; starts &= starts - 1) {
        int bit = __builtin_ctzll(starts);
        int x = bit % ColourPlanes::kRow, y = bit / ColourPlanes::kRow;
        if (!flood.grouped(x, y)) flood.seek(x, y);
    }
}

void CLogicBejeweledBoard::seekEliminate(const Matrix& m, CCXYZTOGroups& groups, const CCXYZTOGroup& cells) {
    PaddedGrid grid(m);
    Flood flood(grid, groups);
    for (const CCXYZTO& cell : cells) {
        if (cell.z == 0 && onBoard(cell.x, cell.y)) flood.seek(cell.x, cell.y);
    }
}

void CLogicBejeweledBoard::seekEliminate(const Matrix& m, CCXYZTOGroups& groups,
                                         std::initializer_list<CCXY> cells) {
    PaddedGrid grid(m);
    Flood flood(grid, groups);
    for (const CCXY& cell : cells) {
        if (onBoard(cell.x, cell.y) && !flood.grouped(cell.x, cell.y)) flood.seek(cell.x, cell.y);
    }
}
