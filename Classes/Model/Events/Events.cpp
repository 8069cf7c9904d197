#include "Model/Events/Events.h"

#include "Model/EventFactory.h"
#include "Model/Events/EventCatalogue.h"
#include "Model/Events/FieldRuns.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"

// The object classes of travelling fields must be complete for the typed
// object readers.
#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Model/SceneData.h"

// The catalogue is expanded twice, once into the writers and once into the
// readers; both passes hand the same list to writeFields and readFields: the
// header (event id, pid) once or twice, a CUSTOM class's own payload, then
// the travelling fields in order.
#define HEADER_PAYLOAD(id) id, pid
#define HEADER_ONCE(id) id, pid
#define HEADER_TWICE(id) id, pid, id, pid
#define HEADER_CUSTOM(id) id, pid, *this

#define FIELD(type, name) , name
#define NEW_FIELD(type, name) , name
#define MEMBER(type, name)
#define WIRE(name) , name

#define EVENT(Class, id, header, members, wire)                       \
    void Class::writeTo(OutputStream& out) const {                    \
        writeFields(out, HEADER_##header(getEventId()) members wire); \
    }
#include "Model/Events/EventCatalogue.def"
#undef EVENT

// The id read is dropped: an event keeps its class's own.
#define EVENT(Class, id, header, members, wire)               \
    void Class::readFrom(InputStream& in) {                   \
        unsigned short wireId = 0;                            \
        readFields(in, HEADER_##header(wireId) members wire); \
    }
#include "Model/Events/EventCatalogue.def"
#undef EVENT

#define EVENT(Class, id, header, members, wire)              \
    bool Class::registerCreator() {                          \
        return EventFactory::registerEvent(Class::create()); \
    }                                                        \
    bool Class::m_initCreator_ = false;
#include "Model/Events/EventCatalogue.def"
#undef EVENT

void registerEventCatalogue() {
#define EVENT(Class, id, header, members, wire) Class::m_initCreator_ = Class::registerCreator();
#include "Model/Events/EventCatalogue.def"
#undef EVENT
}
