#include "Client/CardMenu/CardFateView.h"

CardFateView* CardFateView::create() {
    return engine::create<CardFateView>();
}
