#include "Client/Dayly/DaylySign.h"

DaylySign* DaylySign::create() {
    return engine::create<DaylySign>();
}
