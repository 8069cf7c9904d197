#pragma once

#include "Model/RegisteredObj.h"

// One battle between two teams.
class Battle : public RegisteredObj<Battle> {
public:
    static constexpr const char* s_objName = "Battle";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
