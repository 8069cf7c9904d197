#pragma once

#include "Model/RegisteredObj.h"

// One side of a battle.
class Team : public RegisteredObj<Team> {
public:
    static constexpr const char* s_objName = "Team";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
