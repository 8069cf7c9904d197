#pragma once

#include "Battle/Board/CBejeweledTable.h"

// The server's stone: an object id and a stone type. A stone is a small
// value held by its board cell; a stone without a type is no stone (an empty
// cell, or the result of asking for a TID the table does not know).
struct CBejeweledS {
    int oid = 0;
    const CBejeweledTable* type = nullptr;

    explicit operator bool() const { return type != nullptr; }
    int getTID() const { return type ? type->TID : 0; }
    int getUse() const { return type ? type->use : 0; }
    int getColour() const { return type ? type->colour : 0; }

    // A new stone of the TID with the next object id; no stone (and no id
    // drawn) for a TID the table does not know.
    static CBejeweledS bejeweledWithTableTID(int tid);
    // A random plain stone: the five colours and gray, or the five colours
    // only on a demo board.
    static CBejeweledS bejeweledWithRand(int demo);

    // The process-wide object-id counter, shared by every board: the next
    // id drawn is the counter + 1, or 1 once the counter has passed 999999.
    static int getOIDCounter();
    static void resetOIDCounter(int value = 0);
};
