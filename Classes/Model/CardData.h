#pragma once

#include "Model/RegisteredObj.h"

// One owned card.
class CardData : public RegisteredObj<CardData> {
public:
    static constexpr const char* s_objName = "CardData";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
