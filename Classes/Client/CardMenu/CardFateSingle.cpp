#include "Client/CardMenu/CardFateSingle.h"

CardFateSingle* CardFateSingle::create() {
    return engine::create<CardFateSingle>();
}
