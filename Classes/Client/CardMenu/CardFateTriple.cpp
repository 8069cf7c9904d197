#include "Client/CardMenu/CardFateTriple.h"

CardFateTriple* CardFateTriple::create() {
    return engine::create<CardFateTriple>();
}
