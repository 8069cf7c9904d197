#pragma once

#include "Model/RegisteredObj.h"

// A whole board: the stone type id and object id of every cell, indexed
// [y][x]; an empty cell holds 0.
class CBBInit : public RegisteredObj<CBBInit> {
public:
    static constexpr const char* s_objName = "BBInit";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    bool operator==(const CBBInit& other) const;

    int m_TID[6][6] = {};
    int m_OID[6][6] = {};
};

OutputStream& operator<<(OutputStream& out, const CBBInit& board);
InputStream& operator>>(InputStream& in, CBBInit& board);
