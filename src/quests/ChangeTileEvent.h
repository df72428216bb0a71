#pragma once

#include "quests/events/QuestEvents.h"
