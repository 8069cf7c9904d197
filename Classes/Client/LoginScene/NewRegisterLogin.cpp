#include "Client/LoginScene/NewRegisterLogin.h"

NewRegisterLogin* NewRegisterLogin::create() {
    return engine::create<NewRegisterLogin>();
}
