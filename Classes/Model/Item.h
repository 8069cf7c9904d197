#pragma once

#include "Model/RegisteredObj.h"

// One bag entry.
class Item : public RegisteredObj<Item> {
public:
    static constexpr const char* s_objName = "Item";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
