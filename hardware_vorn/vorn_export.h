// Visibility of the plug-in's exported class.
#pragma once

#include "platform/export.h"

#if defined(BUILDING_HARDWARE_VORN)
#define VORN_API VORN_DLL_EXPORT
#else
#define VORN_API VORN_DLL_IMPORT
#endif
