#pragma once

#include "Model/RegisteredObj.h"

// A battle unit: a summoned card creature, a monster, and the base of Role.
class Creature : public RegisteredObj<Creature> {
public:
    static constexpr const char* s_objName = "Creature";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
