#pragma once

// Everything of labels: one include for a screen.
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/text/TextAlignment.h"
#include "platform/text/TextMetric.h"
