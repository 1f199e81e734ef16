// A helper library of the reader maker's kind: one variant of the simulated
// reader imports it, and nothing ships it beside that variant, so a test site
// holds a ThirdInOne.dll whose import is missing.
#pragma once

#include "platform/export.h"

#if defined(BUILDING_VORN_READER_HELPER)
#define VORN_READER_HELPER_API VORN_DLL_EXPORT
#else
#define VORN_READER_HELPER_API VORN_DLL_IMPORT
#endif

extern "C" VORN_READER_HELPER_API int vorn_reader_helper_answer();
