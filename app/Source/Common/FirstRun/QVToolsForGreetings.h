// The window's tools handed to the greeting pages: reference counted, nothing of its own yet.
#pragma once

#include "CBaseCore.h"

class QVToolsForGreetings : public CBaseCore {};
