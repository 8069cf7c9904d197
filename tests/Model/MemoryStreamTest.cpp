/*
 * Tests the byte pipe of MyMemoryStream and the MyMemory handle around it. Bytes written at one
 * end are held in blocks of 4096 and come out of read in the same order, and the tests follow
 * blockCount and available to see blocks appear and go. Each test makes its own pipe, so no state
 * passes between them. Results of -1 stand for an empty pipe or a handle without one, while 0 is
 * the answer to a request for zero bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Model/MemoryFactory.h"
#include "Model/MyMemoryStream.h"

namespace {

std::vector<unsigned char> sequence(int n) {
    std::vector<unsigned char> bytes(n);
    // 251 does not divide 4096, so neighbouring blocks differ at the same offset: index 0 holds 0,
    // index 4096 holds 80. A block read twice or out of order would therefore show up in the
    // comparison.
    for (int i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

TEST(MemoryStream, GrowsInBlocksOf4096) {
    auto pipe = MyMemoryStream::createInstance();
    auto data = sequence(4097);
    EXPECT_EQ(4096, pipe->write(data.data(), 4096));
    EXPECT_EQ(1, pipe->blockCount());
    EXPECT_EQ(1, pipe->write(data.data() + 4096, 1));
    EXPECT_EQ(2, pipe->blockCount());
    EXPECT_EQ(4097, pipe->available());
}

TEST(MemoryStream, ReadsBackInOrderAndFreesDrainedBlocks) {
    auto pipe = MyMemoryStream::createInstance();
    auto data = sequence(5000);
    ASSERT_EQ(5000, pipe->write(data.data(), 5000));
    std::vector<unsigned char> back(5000);
    EXPECT_EQ(4096, pipe->read(back.data(), 4096));
    EXPECT_EQ(1, pipe->blockCount()) << "a block read to its end is removed";
    // Asks for 5000 but gets the remaining 5000 - 4096 = 904.
    EXPECT_EQ(904, pipe->read(back.data() + 4096, 5000));
    EXPECT_EQ(data, back);
    EXPECT_EQ(0, pipe->available());
    EXPECT_EQ(0, pipe->blockCount());
}

TEST(MemoryStream, ShortAndEmptyReadsAndWrites) {
    struct Case {
        const char* name;
        int held;
        int asked;
        int result;
        int next;
    } cases[] = {
        {"more asked than held", 4, 10, 4, -1},
        {"empty pipe", 0, 1, -1, -1},
        {"zero bytes from a full pipe", 4, 0, 0, 4},
    };
    for (const auto& c : cases) {
        auto pipe = MyMemoryStream::createInstance();
        auto data = sequence(c.held);
        if (c.held) pipe->write(data.data(), c.held);
        unsigned char buffer[16];
        EXPECT_EQ(c.result, pipe->read(buffer, c.asked)) << c.name;
        // The second read shows what the first left behind: -1 once the 4 bytes are gone, 4 when
        // the first asked for nothing.
        EXPECT_EQ(c.next, pipe->read(buffer, 16)) << c.name;
    }
    auto pipe = MyMemoryStream::createInstance();
    unsigned char byte = 1;
    EXPECT_EQ(0, pipe->write(&byte, 0));
    EXPECT_EQ(0, pipe->blockCount()) << "writing nothing creates no block";
}

TEST(MemoryStream, WriteAfterDrainingStartsANewBlock) {
    auto pipe = MyMemoryStream::createInstance();
    auto data = sequence(100);
    unsigned char buffer[100];
    pipe->write(data.data(), 100);
    pipe->read(buffer, 100);
    EXPECT_EQ(0, pipe->blockCount());
    pipe->write(data.data(), 100);
    EXPECT_EQ(1, pipe->blockCount());
    EXPECT_EQ(100, pipe->available());
}

TEST(MemoryStream, HandleWithoutPipeIsInvalid) {
    MyMemory empty(nullptr);
    unsigned char byte = 0;
    EXPECT_TRUE(empty.isInvalid());
    EXPECT_EQ(-1, empty.read(&byte, 1));
    EXPECT_EQ(-1, empty.write(&byte, 1));
    EXPECT_FALSE(MemoryFactory::createMemory()->isInvalid());
}

}  // namespace
