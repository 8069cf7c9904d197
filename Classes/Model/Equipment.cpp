#include "Model/Equipment.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Equipment::writeTo(OutputStream& out) const {
    (void)out;
}

void Equipment::readFrom(InputStream& in) {
    (void)in;
}
