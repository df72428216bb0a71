#include <gtest/gtest.h>

#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageStateViewSystems.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CurvedLayout.h"
#include "home/ui/PhysicsRaycasterEnabler.h"
#include "home/ui/ResourcePanel.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/ui/VerticalWorldScroll.h"
#include "ui/home/CarriageScrollFocus.h"
