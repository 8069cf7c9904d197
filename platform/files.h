#pragma once

// Everything of file access: one include for a screen.
#include "platform/files/FileUtils.h"
#include "platform/files/XmlFile.h"
