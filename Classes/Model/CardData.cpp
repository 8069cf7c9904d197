#include "Model/CardData.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void CardData::writeTo(OutputStream& out) const {
    (void)out;
}

void CardData::readFrom(InputStream& in) {
    (void)in;
}
