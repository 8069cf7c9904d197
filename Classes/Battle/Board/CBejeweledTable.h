#pragma once

#include <string>

// One stone type: what it matches, what it does when cleared and which
// special stone a combination of it makes (0: none).
struct CBejeweledTable {
    int TID = 0;
    int use = 0;
    int colour = 0;
    int grade = 0;
    std::string name;
    int weight = 1;
    float scale = 1.0f;
    int radius = 0;
    int combineCross = 0;
    int combineFour = 0;
    int combineFive = 0;
    int combineSix = 0;
};
