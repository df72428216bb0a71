#pragma once

#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
