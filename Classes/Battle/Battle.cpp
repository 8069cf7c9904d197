#include "Battle/Battle.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Battle::writeTo(OutputStream& out) const {
    (void)out;
}

void Battle::readFrom(InputStream& in) {
    (void)in;
}
