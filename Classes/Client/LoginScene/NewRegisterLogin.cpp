#include "Client/LoginScene/NewRegisterLogin.h"

#include "Client/StandInLog.h"

NewRegisterLogin* NewRegisterLogin::create() {
    return engine::create<NewRegisterLogin>();
}

NewRegisterLogin* NewRegisterLogin::Load() {
    StandInLog::record("NewRegisterLogin::Load");
    return create();
}
