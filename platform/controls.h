#pragma once

// Everything of buttons, scroll views and edit boxes: one include for a screen.
#include "platform/controls/Control.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/EditBox.h"
#include "platform/controls/EditBoxDelegate.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/ScrollViewDelegate.h"
