#include "Client/AvengeScene/Avenge.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

Avenge* Avenge::create() {
    return engine::create<Avenge>();
}

engine::Scene* Avenge::scene() {
    StandInLog::record("Avenge::scene");
    return screenScene(create());
}
