#include "Battle/Skill.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void Skill::writeTo(OutputStream& out) const {
    (void)out;
}

void Skill::readFrom(InputStream& in) {
    (void)in;
}
