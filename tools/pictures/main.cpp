// Writes the pictures of the list as real PNG files, each a flat box with
// its name, so that screens load their art as on a device while the game's
// own art is not here.
//   velmora-pictures <list> <art folder>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "PictureList.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <list> <art folder>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    PictureList list;
    std::string error;
    if (!list.read(text.str(), error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!list.writeAll(argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
