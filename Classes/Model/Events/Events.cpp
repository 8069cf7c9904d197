#include "Model/Events/Events.h"

#include "Model/EventFactory.h"
#include "Model/Events/EventCatalogue.h"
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
// readers; STREAM is the operator of the pass, so both passes walk the same
// field lists in the same order.
#define HEADER_PAYLOAD(call) GameEvent::call;
#define HEADER_ONCE(call) GameEvent::call;
#define HEADER_TWICE(call) \
    GameEvent::call;       \
    GameEvent::call;
#define HEADER_CUSTOM(call) \
    GameEvent::call;        \
    STREAM* this;

#define FIELD(type, name) STREAM name;
#define NEW_FIELD(type, name) STREAM name;
#define MEMBER(type, name)
#define WIRE(name) STREAM name;

#define STREAM out <<
#define EVENT(Class, id, header, members, wire)    \
    void Class::writeTo(OutputStream& out) const { \
        HEADER_##header(writeTo(out)) members wire \
    }
#include "Model/Events/EventCatalogue.def"
#undef EVENT
#undef STREAM

#define STREAM in >>
#define EVENT(Class, id, header, members, wire)    \
    void Class::readFrom(InputStream& in) {        \
        HEADER_##header(readFrom(in)) members wire \
    }
#include "Model/Events/EventCatalogue.def"
#undef EVENT
#undef STREAM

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
