#pragma once

#include "Model/RegisteredObj.h"

// A castable skill from the skill table; it travels as its id.
class Skill : public RegisteredObj<Skill> {
public:
    static constexpr const char* s_objName = "Skill";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
