#pragma once

#include "app/Glo.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/StatisticsViewEventHandler.h"
#include "support/GuiFixture.h"
#include "support/TestFiles.h"

using ManagementTest = GuiTest;
