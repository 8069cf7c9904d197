#include "Battle/Role.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Role::writeTo(OutputStream& out) const {
    Creature::writeTo(out);
}

void Role::readFrom(InputStream& in) {
    Creature::readFrom(in);
}
