#include "Client/CommonUI/DiffcultyChose.h"

DiffcultyChose* DiffcultyChose::create() {
    return engine::create<DiffcultyChose>();
}
