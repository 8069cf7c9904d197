#pragma once

// Registers every data object class with SerializableObjFactory.
void registerObjectCatalogue();
