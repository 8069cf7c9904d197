// Payloads of the two board events, REQ_BBAnalysis and NTF_BBAnalysis.
#include <algorithm>

#include "Model/Events/Events.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"

namespace {
const char* const kRequestError = "REQ_BBAnalysis count error";
const char* const kNoticeError = "NTF_BBAnalysis count error";

// Room made ahead for a typical move (a drop group per column, a few waves
// of at most three steps); a count from the wire is only trusted that far.
constexpr int kReservedDrops = 6;
constexpr int kReservedWaves = 8;
constexpr int kReservedSteps = 3;

enum Fields { XY = 2, XYZ = 3, XYTO = 4, XYZTO = 5 };

void writeGroups(OutputStream& out, const CCXYZTOGroups& groups, Fields fields) {
    out << static_cast<int>(groups.size());
    for (const auto& group : groups) {
        out << static_cast<int>(group.size());
        for (const auto& cell : group) {
            out << cell.x << cell.y;
            if (fields == XYZ || fields == XYZTO) out << cell.z;
            if (fields == XYTO || fields == XYZTO) out << cell.TID << cell.OID;
        }
    }
}

CCXYZTOGroups readGroups(InputStream& in, Fields fields) {
    CCXYZTOGroups groups(in.readCount(kNoticeError));
    for (auto& group : groups) {
        group.resize(in.readCount(kNoticeError));
        for (auto& cell : group) {
            in >> cell.x >> cell.y;
            if (fields == XYZ || fields == XYZTO) in >> cell.z;
            if (fields == XYTO || fields == XYZTO) in >> cell.TID >> cell.OID;
        }
    }
    return groups;
}

void writeDrops(OutputStream& out, const CCXYTOMoveOrGroups& groups) {
    out << static_cast<int>(groups.size());
    for (const auto& group : groups) {
        out << static_cast<int>(group.size());
        for (const auto& move : group) {
            out << move.isNew << move.fromX << move.fromY << move.toX << move.toY;
            if (move.isNew) out << move.TID << move.OID;
        }
    }
}

// Empty groups are not kept.
CCXYTOMoveOrGroups readDrops(InputStream& in, int groupCount) {
    CCXYTOMoveOrGroups groups;
    groups.reserve(std::min(groupCount, kReservedDrops));
    for (int g = 0; g < groupCount; ++g) {
        // Read in place, as the groups hold their moves inline.
        auto& group = groups.emplace_back(in.readCount(kNoticeError));
        for (auto& move : group) {
            in >> move.isNew >> move.fromX >> move.fromY >> move.toX >> move.toY;
            if (move.isNew) in >> move.TID >> move.OID;
        }
        if (group.empty()) groups.pop_back();
    }
    return groups;
}

void writeStep(OutputStream& out, const CCAnalysis& step) {
    out << step.type;
    switch (step.type) {
        case AT_SWAP:
            out << step.a.x << step.a.y << step.b.x << step.b.y;
            break;
        case AT_ELIMINATE:
            writeGroups(out, step.eliminate, XYZ);
            break;
        case AT_COMBINE:
            writeGroups(out, step.combine, XYTO);
            break;
        case AT_EXPLODE:
            writeGroups(out, step.explode, XYZ);
            break;
        case AT_ELIMINATE_EXPLODE:
            writeGroups(out, step.eliminate, XY);
            writeGroups(out, step.explode, XYZ);
            break;
        case AT_DROP:
            writeDrops(out, step.drop);
            break;
        case AT_CHANGE:
            writeGroups(out, step.change, XYZTO);
            break;
        case AT_RESHUFFLE:
            out << std::static_pointer_cast<SerializableObj>(step.board);
            break;
        default:
            break;  // no data follows the type
    }
}

// Reads one step; false when the receiver has no use for it (no data, or a
// drop without groups).
bool readStep(InputStream& in, CCAnalysis& step) {
    in >> step.type;
    switch (step.type) {
        case AT_SWAP:
            in >> step.a.x >> step.a.y >> step.b.x >> step.b.y;
            return true;
        case AT_ELIMINATE:
            step.eliminate = readGroups(in, XYZ);
            return true;
        case AT_COMBINE:
            step.combine = readGroups(in, XYTO);
            return true;
        case AT_EXPLODE:
            step.explode = readGroups(in, XYZ);
            return true;
        case AT_ELIMINATE_EXPLODE:
            step.eliminate = readGroups(in, XY);
            step.explode = readGroups(in, XYZ);
            return true;
        case AT_DROP: {
            int groupCount = in.readCount(kNoticeError);
            if (groupCount == 0) return false;
            step.drop = readDrops(in, groupCount);
            return true;
        }
        case AT_CHANGE:
            step.change = readGroups(in, XYZTO);
            return true;
        case AT_RESHUFFLE:
            in >> step.board;
            return true;
        default:
            return false;
    }
}
}  // namespace

OutputStream& operator<<(OutputStream& out, const REQ_BBAnalysis& request) {
    out << request.kind;
    if (request.kind == AT_SWAP) {
        out << request.a.x << request.a.y << request.b.x << request.b.y;
    } else if (request.kind == AT_CHANGE) {
        out << static_cast<int>(request.cells.size());
        for (const auto& cell : request.cells) out << cell.x << cell.y << cell.z << cell.TID << cell.OID;
    }
    return out;
}

InputStream& operator>>(InputStream& in, REQ_BBAnalysis& request) {
    in >> request.kind;
    if (request.kind == AT_SWAP) {
        in >> request.a.x >> request.a.y >> request.b.x >> request.b.y;
    } else if (request.kind == AT_CHANGE) {
        request.cells.resize(in.readCount(kRequestError));
        for (auto& cell : request.cells) in >> cell.x >> cell.y >> cell.z >> cell.TID >> cell.OID;
    }
    return in;
}

OutputStream& operator<<(OutputStream& out, const NTF_BBAnalysis& notice) {
    out << static_cast<int>(notice.waves.size());
    for (const auto& wave : notice.waves) {
        out << static_cast<int>(wave.size());
        for (const auto& step : wave) writeStep(out, step);
    }
    return out;
}

// Keeps only what the battle screen can play: steps without data go, and so
// do waves left without steps.
InputStream& operator>>(InputStream& in, NTF_BBAnalysis& notice) {
    notice.waves.clear();
    int waveCount = in.readCount(kNoticeError);
    notice.waves.reserve(std::min(waveCount, kReservedWaves));
    for (int w = 0; w < waveCount; ++w) {
        // Read in place; a step or wave the screen has no use for is dropped again.
        CCWave& wave = notice.waves.emplace_back();
        int stepCount = in.readCount(kNoticeError);
        wave.reserve(std::min(stepCount, kReservedSteps));
        for (int s = 0; s < stepCount; ++s) {
            if (!readStep(in, wave.emplace_back())) wave.pop_back();
        }
        if (wave.empty()) notice.waves.pop_back();
    }
    return in;
}
