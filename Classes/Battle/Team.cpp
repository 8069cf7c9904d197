#include "Battle/Team.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Team::writeTo(OutputStream& out) const {
    (void)out;
}

void Team::readFrom(InputStream& in) {
    (void)in;
}
