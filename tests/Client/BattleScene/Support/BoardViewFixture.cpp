/*
 * Writes the pictures and the particle description that the board view loads by name, as small
 * files in the test's picture folder. The constructor's body runs after both bases, so the view is
 * already bound and in its scene by then, and the files are ready before a test shows its first
 * board.
 */
#include "BoardViewFixture.h"

namespace {
// Stone pictures by type name, plain and picked.
const char* const kStoneNames[] = {"red",     "yellow",  "blue",    "green",   "purple",
                                   "hui",     "test7",   "tongpei", "MatchS3", "MatchS4",
                                   "MatchS5", "MatchS6", "MatchS7", "MatchS8"};

const char* kExplodeEffect = R"(<particleSystem totalParticles="40" duration="0.3" life="0.5"
    emissionRate="80" texture="stars.png"/>)";
}  // namespace

BoardViewFixture::BoardViewFixture() {
    for (const char* name : kStoneNames) {
        writePicture(std::string(name) + ".png");
        writePicture(std::string(name) + "_l.png");
    }
    writePicture("setout_green.png", 90, 90);
    for (int i = 1; i <= 4; ++i) writePicture("beAttackB_" + std::to_string(i) + ".png");
    writePicture("stars.png", 32, 32);
    writePicture("stars2.png", 32, 32);
    writeFile("effect/explode.plist", kExplodeEffect);
}
