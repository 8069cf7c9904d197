#pragma once

#include "Model/RegisteredObj.h"

// One equipment piece.
class Equipment : public RegisteredObj<Equipment> {
public:
    static constexpr const char* s_objName = "Equipment";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
