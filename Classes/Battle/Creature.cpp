#include "Battle/Creature.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Creature::writeTo(OutputStream& out) const {
    (void)out;
}

void Creature::readFrom(InputStream& in) {
    (void)in;
}
