/*
 * Creates the plain container layer through the engine's create template.
 */
#include "Client/CardMenu/CardStoreView.h"

CardStoreView* CardStoreView::create() {
    return engine::create<CardStoreView>();
}
