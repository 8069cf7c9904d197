#pragma once

// Everything of the Java bridge: one include for a screen.
#include "platform/jni/JniBridge.h"
#include "platform/jni/Utf16.h"
