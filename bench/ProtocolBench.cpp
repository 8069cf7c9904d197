// Encode and decode of battle events: a typical move resolution and a small
// request, through a plain byte buffer (the codec alone) and through the
// memory pipe (the copy every transport hop makes).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Model/EventFactory.h"
#include "Model/Events/Events.h"
#include "Model/IO.h"
#include "Model/MemoryFactory.h"

// Every heap allocation of the program is counted, so each benchmark can
// report how many one frame costs. GCC takes the malloc and free pair below
// for a mismatch once it inlines them into a new and delete pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> s_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

// The allocations made while the benchmark ran, per iteration.
class AllocationCount {
public:
    AllocationCount() : m_start(s_allocations.load()) {}
    void report(benchmark::State& state) const {
        double made = static_cast<double>(s_allocations.load() - m_start);
        state.counters["allocs/frame"] = made / static_cast<double>(state.iterations());
    }

private:
    long m_start;
};

// Reads a fixed frame again and again without allocating, lending its bytes
// as the memory pipe does.
class BufferInput : public Input {
public:
    explicit BufferInput(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    void rewind() { m_pos = 0; }
    bool isInvalid() const override { return false; }
    int available() const override { return static_cast<int>(m_bytes.size()) - m_pos; }
    int read(void* buffer, int length) override {
        int count = std::min(length, available());
        if (length > 0 && count <= 0) return -1;
        std::memcpy(buffer, m_bytes.data() + m_pos, count);
        m_pos += count;
        return count;
    }
    bool lendsBytes() const override { return true; }
    const unsigned char* borrow(int& length) override {
        length = available();
        return m_bytes.data() + m_pos;
    }
    void release(int count) override { m_pos += count; }

private:
    std::vector<unsigned char> m_bytes;
    int m_pos = 0;
};

// Keeps what is written, lending room as the memory pipe does.
class BufferOutput : public Output {
public:
    void clear() { m_size = 0; }
    const unsigned char* data() const { return m_bytes.data(); }
    int size() const { return m_size; }
    std::vector<unsigned char> bytes() const { return {m_bytes.begin(), m_bytes.begin() + m_size}; }
    bool isInvalid() const override { return false; }
    int write(const void* data, int length) override {
        int room = 0;
        std::memcpy(borrowRoom(room), data, length);
        m_size += length;
        return length;
    }
    bool lendsRoom() const override { return true; }
    unsigned char* borrowRoom(int& length) override {
        if (m_bytes.size() - m_size < kRoom) m_bytes.resize(m_size + kRoom);
        length = static_cast<int>(m_bytes.size()) - m_size;
        return m_bytes.data() + m_size;
    }
    void commit(int count) override { m_size += count; }

private:
    static constexpr size_t kRoom = 4096;
    std::vector<unsigned char> m_bytes;
    int m_size = 0;
};

std::shared_ptr<GameEvent> smallRequest() {
    auto request = REQ_StartBattle::create();
    request->pid = 1;
    request->stageId = 10101;
    return request;
}

// The notices a battle sends most: a hit, and the mana of a role after a move.
std::shared_ptr<GameEvent> hit() {
    auto attack = EV_Attack::create();
    attack->attackerId = 11;
    attack->skillIndex = 2;
    attack->damage = 480;
    attack->targetId = 21;
    attack->targetHp = 1520;
    return attack;
}

std::shared_ptr<GameEvent> manaChange() {
    auto change = EV_ManaChange::create();
    change->roleId = 3;
    change->mana = {{1, 12}, {2, 4}, {3, 0}, {4, 9}, {5, 30}};
    return change;
}

// A swap, an eliminate of two lines, a drop refilling six stones, and a
// second cascade wave.
std::shared_ptr<GameEvent> typicalAnalysis() {
    auto notice = NTF_BBAnalysis::create();
    CCAnalysis swap;
    swap.type = AT_SWAP;
    swap.a = {2, 3};
    swap.b = {3, 3};
    CCAnalysis eliminate;
    eliminate.type = AT_ELIMINATE;
    eliminate.eliminate = {{{1, 3, 0, 8, 11}, {2, 3, 0, 8, 12}, {3, 3, 1, 8, 13}},
                           {{3, 4, 0, 9, 14}, {3, 5, 0, 9, 15}, {3, 3, 1, 9, 16}}};
    CCAnalysis drop;
    drop.type = AT_DROP;
    for (int x = 1; x <= 3; ++x) {
        CCXYTOMoveOrGroup column;
        for (int y = 2; y >= 0; --y) column.push_back({x, y, x, y + 1, 0, 0, false});
        column.push_back({x, -1, x, 0, 8 + x, 100 + x, true});
        drop.drop.push_back(column);
    }
    notice->waves = {{swap}, {eliminate}, {drop}, {eliminate}, {drop}};
    return notice;
}

std::vector<unsigned char> frameOf(const std::shared_ptr<GameEvent>& event) {
    auto output = std::make_shared<BufferOutput>();
    OutputStream out(output);
    out << event;
    return output->bytes();
}

void encode(benchmark::State& state, const std::shared_ptr<GameEvent>& event) {
    auto output = std::make_shared<BufferOutput>();
    OutputStream out(output);
    size_t bytes = 0;
    AllocationCount allocations;
    for (auto _ : state) {
        output->clear();
        out << event;
        bytes += static_cast<size_t>(output->size());
        benchmark::DoNotOptimize(output->data());
    }
    allocations.report(state);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetItemsProcessed(state.iterations());
}

void decode(benchmark::State& state, const std::shared_ptr<GameEvent>& event) {
    auto input = std::make_shared<BufferInput>(frameOf(event));
    InputStream in(input);
    size_t frame = frameOf(event).size();
    EventFactory::getInstance();
    AllocationCount allocations;
    for (auto _ : state) {
        input->rewind();
        std::shared_ptr<GameEvent> decoded;
        in >> decoded;
        benchmark::DoNotOptimize(decoded.get());
    }
    allocations.report(state);
    state.SetBytesProcessed(static_cast<int64_t>(frame * state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

void copyThroughPipe(benchmark::State& state, const std::shared_ptr<GameEvent>& event) {
    size_t frame = frameOf(event).size();
    AllocationCount allocations;
    for (auto _ : state) benchmark::DoNotOptimize(MemoryFactory::copyEvent(event).get());
    allocations.report(state);
    state.SetBytesProcessed(static_cast<int64_t>(frame * state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(encode, SmallRequest, smallRequest());
BENCHMARK_CAPTURE(decode, SmallRequest, smallRequest());
BENCHMARK_CAPTURE(copyThroughPipe, SmallRequest, smallRequest());
BENCHMARK_CAPTURE(copyThroughPipe, Hit, hit());
BENCHMARK_CAPTURE(copyThroughPipe, ManaChange, manaChange());
BENCHMARK_CAPTURE(encode, TypicalAnalysis, typicalAnalysis());
BENCHMARK_CAPTURE(decode, TypicalAnalysis, typicalAnalysis());
BENCHMARK_CAPTURE(copyThroughPipe, TypicalAnalysis, typicalAnalysis());

}  // namespace
