#include "Model/SceneData.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void SceneData::writeTo(OutputStream& out) const {
    (void)out;
}

void SceneData::readFrom(InputStream& in) {
    (void)in;
}
