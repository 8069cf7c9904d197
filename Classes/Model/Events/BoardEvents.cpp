// Payloads of the two board events, REQ_BBAnalysis and NTF_BBAnalysis.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "Model/Events/Events.h"
#include "Model/Events/FieldRuns.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"

namespace {
const char* const kRequestError = "REQ_BBAnalysis count error";
const char* const kNoticeError = "NTF_BBAnalysis count error";

// Room made ahead for a typical move (a drop group per column, a few waves
// of at most three steps); a count from the wire is only trusted that far.
// Waves are copied, not moved, when their list grows, so the list has room
// for all but the longest cascades.
constexpr int kReservedDrops = 6;
constexpr int kReservedWaves = 16;
constexpr int kReservedSteps = 3;

enum Fields { XY = 2, XYZ = 3, XYTO = 4, XYZTO = 5 };

// Lists too long for one piece (-1 is refused) go field by field.
int inPlaceLength(int64_t bytes) {
    return bytes <= std::numeric_limits<int>::max() ? static_cast<int>(bytes) : -1;
}

// Records are taken by value: bytes stored may alias them, so fields read
// through a reference would be loaded again after every store.
template <Fields F>
void putCell(unsigned char*& at, const CCXYZTO cell) {
    fieldRuns::put(at, cell.x);
    fieldRuns::put(at, cell.y);
    if constexpr (F == XYZ || F == XYZTO) fieldRuns::put(at, cell.z);
    if constexpr (F == XYTO || F == XYZTO) {
        fieldRuns::put(at, cell.TID);
        fieldRuns::put(at, cell.OID);
    }
}

template <Fields F>
void getCell(const unsigned char*& at, CCXYZTO& cell) {
    fieldRuns::get(at, cell.x);
    fieldRuns::get(at, cell.y);
    if constexpr (F == XYZ || F == XYZTO) fieldRuns::get(at, cell.z);
    if constexpr (F == XYTO || F == XYZTO) {
        fieldRuns::get(at, cell.TID);
        fieldRuns::get(at, cell.OID);
    }
}

template <Fields F>
int64_t groupsBytes(const CCXYZTOGroups& groups) {
    int64_t bytes = 4;
    for (const auto& group : groups) bytes += 4 + int64_t{4} * F * static_cast<int64_t>(group.size());
    return bytes;
}

// The put functions take and return the write position by value: stored
// through a reference, it would be reloaded after every byte written.
template <Fields F>
unsigned char* putGroups(unsigned char* at, const CCXYZTOGroups& groups) {
    fieldRuns::put(at, static_cast<int>(groups.size()));
    for (const auto& group : groups) {
        fieldRuns::put(at, static_cast<int>(group.size()));
        for (const auto& cell : group) putCell<F>(at, cell);
    }
    return at;
}

// A step's groups go into the lent room in one piece where it holds them,
// else field by field; the bytes are the same.
template <Fields F>
void writeGroups(OutputStream& out, const CCXYZTOGroups& groups) {
    if (unsigned char* at = out.writeInPlace(inPlaceLength(groupsBytes<F>(groups)))) {
        putGroups<F>(at, groups);
        return;
    }
    out << static_cast<int>(groups.size());
    for (const auto& group : groups) {
        out << static_cast<int>(group.size());
        for (const auto& cell : group) {
            out << cell.x << cell.y;
            if constexpr (F == XYZ || F == XYZTO) out << cell.z;
            if constexpr (F == XYTO || F == XYZTO) out << cell.TID << cell.OID;
        }
    }
}

// Each group's records are read from the lent piece in one go where it
// holds them all, else field by field, so a short frame fails where it did.
// Read into the step's own empty list.
template <Fields F>
void readGroups(InputStream& in, CCXYZTOGroups& groups) {
    groups.resize(in.readCount(kNoticeError));
    for (auto& group : groups) {
        group.resize(in.readCount(kNoticeError));
        if (const unsigned char* at =
                in.readInPlace(inPlaceLength(int64_t{4} * F * static_cast<int64_t>(group.size())))) {
            for (auto& cell : group) getCell<F>(at, cell);
            continue;
        }
        for (auto& cell : group) {
            in >> cell.x >> cell.y;
            if constexpr (F == XYZ || F == XYZTO) in >> cell.z;
            if constexpr (F == XYTO || F == XYZTO) in >> cell.TID >> cell.OID;
        }
    }
}

constexpr int kDropFixedBytes = 1 + 4 * 4;
constexpr int kDropNewBytes = 2 * 4;

int dropBytes(const CCXYTOMoveOr& move) {
    return kDropFixedBytes + (move.isNew ? kDropNewBytes : 0);
}

int64_t dropsBytes(const CCXYTOMoveOrGroups& groups) {
    int64_t bytes = 4;
    for (const auto& group : groups) {
        bytes += 4;
        for (const auto& move : group) bytes += dropBytes(move);
    }
    return bytes;
}

unsigned char* putDrops(unsigned char* at, const CCXYTOMoveOrGroups& groups) {
    fieldRuns::put(at, static_cast<int>(groups.size()));
    for (const auto& group : groups) {
        fieldRuns::put(at, static_cast<int>(group.size()));
        for (const CCXYTOMoveOr move : group) {
            fieldRuns::put(at, move.isNew);
            fieldRuns::put(at, move.fromX);
            fieldRuns::put(at, move.fromY);
            fieldRuns::put(at, move.toX);
            fieldRuns::put(at, move.toY);
            if (!move.isNew) continue;
            fieldRuns::put(at, move.TID);
            fieldRuns::put(at, move.OID);
        }
    }
    return at;
}

void writeDrops(OutputStream& out, const CCXYTOMoveOrGroups& groups) {
    if (unsigned char* at = out.writeInPlace(inPlaceLength(dropsBytes(groups)))) {
        putDrops(at, groups);
        return;
    }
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
            if (const unsigned char* at = in.readInPlace(kDropFixedBytes)) {
                fieldRuns::get(at, move.isNew);
                fieldRuns::get(at, move.fromX);
                fieldRuns::get(at, move.fromY);
                fieldRuns::get(at, move.toX);
                fieldRuns::get(at, move.toY);
            } else {
                in >> move.isNew >> move.fromX >> move.fromY >> move.toX >> move.toY;
            }
            if (!move.isNew) continue;
            if (const unsigned char* at = in.readInPlace(kDropNewBytes)) {
                fieldRuns::get(at, move.TID);
                fieldRuns::get(at, move.OID);
            } else {
                in >> move.TID >> move.OID;
            }
        }
        if (group.empty()) groups.pop_back();
    }
    return groups;
}

// A step's bytes; -1 for a reshuffle, whose board is an object the stream
// writes.
int64_t stepBytes(const CCAnalysis& step) {
    switch (step.type) {
        case AT_SWAP:
            return 4 + 4 * 4;
        case AT_ELIMINATE:
            return 4 + groupsBytes<XYZ>(step.eliminate);
        case AT_COMBINE:
            return 4 + groupsBytes<XYTO>(step.combine);
        case AT_EXPLODE:
            return 4 + groupsBytes<XYZ>(step.explode);
        case AT_ELIMINATE_EXPLODE:
            return 4 + groupsBytes<XY>(step.eliminate) + groupsBytes<XYZ>(step.explode);
        case AT_DROP:
            return 4 + dropsBytes(step.drop);
        case AT_CHANGE:
            return 4 + groupsBytes<XYZTO>(step.change);
        case AT_RESHUFFLE:
            return -1;
        default:
            return 4;
    }
}

unsigned char* putStep(unsigned char* at, const CCAnalysis& step) {
    fieldRuns::put(at, step.type);
    switch (step.type) {
        case AT_SWAP:
            fieldRuns::put(at, step.a.x);
            fieldRuns::put(at, step.a.y);
            fieldRuns::put(at, step.b.x);
            fieldRuns::put(at, step.b.y);
            return at;
        case AT_ELIMINATE:
            return putGroups<XYZ>(at, step.eliminate);
        case AT_COMBINE:
            return putGroups<XYTO>(at, step.combine);
        case AT_EXPLODE:
            return putGroups<XYZ>(at, step.explode);
        case AT_ELIMINATE_EXPLODE:
            return putGroups<XYZ>(putGroups<XY>(at, step.eliminate), step.explode);
        case AT_DROP:
            return putDrops(at, step.drop);
        case AT_CHANGE:
            return putGroups<XYZTO>(at, step.change);
        default:
            return at;  // no data follows the type
    }
}

// The whole notice's bytes; -1 when a step cannot be put in place.
int64_t noticeBytes(const CCWaves& waves) {
    int64_t bytes = 4;
    for (const auto& wave : waves) {
        bytes += 4;
        for (const auto& step : wave) {
            int64_t stepSize = stepBytes(step);
            if (stepSize < 0) return -1;
            bytes += stepSize;
        }
    }
    return bytes;
}

void writeStep(OutputStream& out, const CCAnalysis& step) {
    out << step.type;
    switch (step.type) {
        case AT_SWAP:
            out << step.a.x << step.a.y << step.b.x << step.b.y;
            break;
        case AT_ELIMINATE:
            writeGroups<XYZ>(out, step.eliminate);
            break;
        case AT_COMBINE:
            writeGroups<XYTO>(out, step.combine);
            break;
        case AT_EXPLODE:
            writeGroups<XYZ>(out, step.explode);
            break;
        case AT_ELIMINATE_EXPLODE:
            writeGroups<XY>(out, step.eliminate);
            writeGroups<XYZ>(out, step.explode);
            break;
        case AT_DROP:
            writeDrops(out, step.drop);
            break;
        case AT_CHANGE:
            writeGroups<XYZTO>(out, step.change);
            break;
        case AT_RESHUFFLE:
            out << std::static_pointer_cast<SerializableObj>(step.board);
            break;
        default:
            break;  // no data follows the type
    }
}

// Reads one step into a new step; false when the receiver has no use for it
// (no data, or a drop without groups).
bool readStep(InputStream& in, CCAnalysis& step) {
    readFields(in, step.type);
    switch (step.type) {
        case AT_SWAP:
            readFields(in, step.a.x, step.a.y, step.b.x, step.b.y);
            return true;
        case AT_ELIMINATE:
            readGroups<XYZ>(in, step.eliminate);
            return true;
        case AT_COMBINE:
            readGroups<XYTO>(in, step.combine);
            return true;
        case AT_EXPLODE:
            readGroups<XYZ>(in, step.explode);
            return true;
        case AT_ELIMINATE_EXPLODE:
            readGroups<XY>(in, step.eliminate);
            readGroups<XYZ>(in, step.explode);
            return true;
        case AT_DROP: {
            int groupCount = in.readCount(kNoticeError);
            if (groupCount == 0) return false;
            step.drop = readDrops(in, groupCount);
            return true;
        }
        case AT_CHANGE:
            readGroups<XYZTO>(in, step.change);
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

// A notice without a reshuffle goes into the lent room in one piece where it
// holds it, else step by step; the bytes are the same.
OutputStream& operator<<(OutputStream& out, const NTF_BBAnalysis& notice) {
    int64_t bytes = noticeBytes(notice.waves);
    if (unsigned char* at = bytes < 0 ? nullptr : out.writeInPlace(inPlaceLength(bytes))) {
        fieldRuns::put(at, static_cast<int>(notice.waves.size()));
        for (const auto& wave : notice.waves) {
            fieldRuns::put(at, static_cast<int>(wave.size()));
            for (const auto& step : wave) at = putStep(at, step);
        }
        return out;
    }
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
