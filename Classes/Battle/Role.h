#pragma once

#include "Battle/Creature.h"
#include "Model/RegisteredObj.h"

// The hero of a side and the player's persistent character.
class Role : public RegisteredObj<Role, Creature> {
public:
    static constexpr const char* s_objName = "Role";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
