// Visibility of the host framework's declarations.
#pragma once

#include "platform/export.h"

#if defined(BUILDING_VORN_HOST)
#define HOST_API VORN_DLL_EXPORT
#else
#define HOST_API VORN_DLL_IMPORT
#endif
