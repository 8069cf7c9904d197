#pragma once

#include "Model/RegisteredObj.h"

// The walk map of a PvE scene.
class SceneData : public RegisteredObj<SceneData> {
public:
    static constexpr const char* s_objName = "SceneData";

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
};
