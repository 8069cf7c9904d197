/*
 * Choosing this tab has the window rebuild its activity rows.
 */
#include "Client/ActivityScene/ActivePageNormal.h"

#include "Client/ActivityScene/ActivityScene.h"

void ActivePageNormal::onSelectPage(ActivityScene* window) {
    if (window) window->updateActivity();
}
