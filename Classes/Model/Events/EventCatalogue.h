#pragma once

// Registers every event class of the catalogue with EventFactory.
void registerEventCatalogue();
