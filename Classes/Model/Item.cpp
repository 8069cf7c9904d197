#include "Model/Item.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Item::writeTo(OutputStream& out) const {
    (void)out;
}

void Item::readFrom(InputStream& in) {
    (void)in;
}
