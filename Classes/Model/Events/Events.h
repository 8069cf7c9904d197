#pragma once

// Every event class of the battle protocol, generated from
// EventCatalogue.def. Each class has its fixed id s_eventId, a static
// create() returning a new default event of the class, and the members named
// in the catalogue (ints 0, strings and containers empty, objects absent).

#include <list>
#include <map>
#include <memory>
#include <string>

#include "Model/Board/CBBInit.h"
#include "Model/Board/CCAnalysis.h"
#include "Model/Board/CCXYZTO.h"
#include "Model/ColourValues.h"
#include "Model/GameEvent.h"
#include "Model/PooledAllocator.h"

class Battle;
class Creature;
class Role;
class SceneData;
class Skill;

using EventPtr = std::shared_ptr<GameEvent>;
using BattlePtr = std::shared_ptr<Battle>;
using CreaturePtr = std::shared_ptr<Creature>;
using RolePtr = std::shared_ptr<Role>;
using SceneDataPtr = std::shared_ptr<SceneData>;
using RoleList = std::list<std::shared_ptr<Role>>;
using SkillMap = std::map<int, std::shared_ptr<Skill>>;
using IntMap = ColourValues;
using CellList = std::vector<CCXYZTO>;
using CellPtr = std::shared_ptr<CCXYZTO>;

#define FIELD(type, name) type name{};
#define NEW_FIELD(type, name) std::shared_ptr<type> name = std::make_shared<type>();
#define MEMBER(type, name) type name{};
#define WIRE(name)
#define EVENT(Class, id, header, members, wire)                                   \
    class Class : public GameEvent {                                              \
    public:                                                                       \
        static constexpr unsigned short s_eventId = id;                           \
        Class() : GameEvent(s_eventId) {}                                         \
        static std::shared_ptr<Class> create() {                                  \
            return std::allocate_shared<Class>(PooledAllocator<Class>());         \
        }                                                                         \
        std::shared_ptr<GameEvent> newEvent() const override { return create(); } \
        void writeTo(OutputStream& out) const override;                           \
        void readFrom(InputStream& in) override;                                  \
        static bool registerCreator();                                            \
        static bool m_initCreator_;                                               \
        members                                                                   \
    };
#include "Model/Events/EventCatalogue.def"
#undef EVENT
#undef WIRE
#undef MEMBER
#undef NEW_FIELD
#undef FIELD

// Payloads of the classes whose catalogue header is CUSTOM.
OutputStream& operator<<(OutputStream& out, const REQ_BBAnalysis& request);
InputStream& operator>>(InputStream& in, REQ_BBAnalysis& request);
OutputStream& operator<<(OutputStream& out, const NTF_BBAnalysis& notice);
InputStream& operator>>(InputStream& in, NTF_BBAnalysis& notice);
