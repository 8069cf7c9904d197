/*
 * Checks the byte pipe that carries an event from writer to reader, first by itself and then
 * through MemoryFactory::copyEvent. The pipe tests write an event, drain the pipe and compare with
 * the ordinary frame, reusing one pipe with a reset between events. The last test makes copies end
 * early or throw and then sends ordinary events, because leftovers of one copy would be read as
 * the start of the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bytes.h"
#include "Model/EventFactory.h"
#include "Model/Events/Events.h"
#include "Model/HopPipe.h"
#include "Model/IOException.h"

using namespace bytes;

namespace {

std::shared_ptr<EV_PropertyChange> propertyOf(int valueLength) {
    auto event = EV_PropertyChange::create();
    event->pid = 4;
    event->objId = 77;
    event->name = "hp";
    // The letters repeat from a to z, so a lost or shifted stretch changes the text unless the
    // shift is a multiple of 26.
    for (int i = 0; i < valueLength; ++i) event->value.push_back(static_cast<char>('a' + i % 26));
    return event;
}

Bytes hopFrameOf(HopPipe& pipe, const std::shared_ptr<GameEvent>& event) {
    // The aliasing constructor with an empty owner gives a pointer that owns nothing. The stream
    // wants a shared_ptr, but the pipe belongs to the caller and must not be deleted here.
    std::shared_ptr<HopPipe> held(std::shared_ptr<HopPipe>(), &pipe);
    {
        OutputStream out(held);
        out << event;
    }
    Bytes frame(pipe.available());
    if (!frame.empty()) pipe.read(frame.data(), static_cast<int>(frame.size()));
    return frame;
}

TEST(HopPipe, GrowsWithoutLosingOrMovingBytes) {
    // Values that end inside the first room, on its edge, past it, past the
    // room a hop keeps, and one event after another in one pipe.
    HopPipe pipe;
    for (int length : {0, 200, 4070, 4090, 5000, 70000, 200000, 10}) {
        auto event = propertyOf(length);
        EXPECT_EQ(hopFrameOf(pipe, event), frameOf(event)) << "value of " << length;
        EXPECT_EQ(pipe.available(), 0);
        pipe.reset();
    }
}

TEST(HopPipe, ReadsAndResets) {
    HopPipe pipe;
    unsigned char byte = 0;
    // An empty pipe answers -1 to a request for bytes, but a request for zero bytes gives 0 even
    // then.
    EXPECT_EQ(pipe.read(&byte, 1), -1) << "empty";
    EXPECT_EQ(pipe.read(&byte, 0), 0);
    EXPECT_EQ(pipe.write(&byte, 0), 0);
    Bytes data = ints({1, 2, 3});
    EXPECT_EQ(pipe.write(data.data(), 12), 12);
    unsigned char got[16] = {};
    EXPECT_EQ(pipe.read(got, 16), 12) << "a short read gives what there is";
    EXPECT_EQ(Bytes(got, got + 12), data);
    pipe.write(data.data(), 12);
    // Takes 4 of the 12 bytes, so 8 are unread when the reset comes.
    pipe.read(got, 4);
    pipe.reset();
    EXPECT_EQ(pipe.available(), 0) << "unread bytes go with the reset";
    EXPECT_EQ(pipe.read(got, 4), -1);
}

// An event whose reader takes less than its writer gave, or whose writer or
// reader throws partway: the next hop must still start on an empty pipe,
// with streams that hold nothing of the failed copy.
class UnevenEvent : public GameEvent {
public:
    static constexpr unsigned short s_eventId = 250;
    UnevenEvent() : GameEvent(s_eventId) {}
    std::shared_ptr<GameEvent> newEvent() const override { return std::make_shared<UnevenEvent>(); }
    void writeTo(OutputStream& out) const override {
        GameEvent::writeTo(out);
        // The writer sends a bool and three ints, 13 bytes after the base part, and the reader
        // takes one of them, leaving 12. The bool travels so that the arriving object knows it
        // must throw; throwWriting stays with the sender and stops it after the second int.
        out << throwing << 1 << 2;
        if (throwWriting) throw IOException("uneven write");
        out << 3;
    }
    void readFrom(InputStream& in) override {
        GameEvent::readFrom(in);
        in >> throwing;
        if (throwing) throw IOException("uneven");
    }
    bool throwing = false;
    bool throwWriting = false;
};

TEST(HopPipe, HopAfterAShortOrFailedCopyStartsClean) {
    EventFactory::registerEvent(std::make_shared<UnevenEvent>());
    struct Case {
        const char* name;
        bool readerThrows;
        bool writerThrows;
    };
    for (const Case& c : {Case{"short read", false, false}, Case{"reader throws", true, false},
                          Case{"writer throws", false, true}}) {
        auto uneven = std::make_shared<UnevenEvent>();
        uneven->throwing = c.readerThrows;
        uneven->throwWriting = c.writerThrows;
        if (c.readerThrows || c.writerThrows) {
            EXPECT_THROW(MemoryFactory::copyEvent(uneven), IOException) << c.name;
        } else {
            EXPECT_TRUE(MemoryFactory::copyEvent(uneven));
        }
        // Two hops follow each uneven copy, one short and one long, so the value is checked at
        // both sizes.
        for (int length : {30, 5000}) {
            auto sent = propertyOf(length);
            auto arrived = std::dynamic_pointer_cast<EV_PropertyChange>(MemoryFactory::copyEvent(sent));
            ASSERT_TRUE(arrived) << "after " << c.name;
            EXPECT_EQ(arrived->objId, 77) << "after " << c.name;
            EXPECT_EQ(arrived->value, sent->value) << "after " << c.name;
        }
    }
    EventFactory::getInstance().reset();
}

}  // namespace
