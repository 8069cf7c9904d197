#pragma once

// Everything of the director, scenes changes, timers and the application: one include for a screen.
#include "platform/director/Application.h"
#include "platform/director/Director.h"
#include "platform/director/MainThreadQueue.h"
#include "platform/director/Scheduler.h"
#include "platform/director/Tickable.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/director/TransitionFade.h"
#include "platform/director/TransitionScene.h"
