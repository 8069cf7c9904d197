#pragma once

// Everything of the settings and protected stores: one include for a screen.
#include "platform/store/KeyValueFile.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"
