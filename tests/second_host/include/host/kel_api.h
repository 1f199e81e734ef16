// Visibility of the KEL framework's declarations: exported while the
// framework itself is built (KEL_FRAMEWORK_BUILD), imported by the devices
// and programs that use it.
#pragma once

#if defined(_WIN32)
#if defined(KEL_FRAMEWORK_BUILD)
#define KEL_API __declspec(dllexport)
#else
#define KEL_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define KEL_API __attribute__((visibility("default")))
#else
#define KEL_API
#endif
