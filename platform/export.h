// Symbol visibility for the project's shared libraries. Each library defines
// its own BUILDING_* macro while it is compiled.
#pragma once

#if defined(_WIN32)
#define VORN_DLL_EXPORT __declspec(dllexport)
#define VORN_DLL_IMPORT __declspec(dllimport)
#define VORN_STDCALL __stdcall
#else
#define VORN_DLL_EXPORT __attribute__((visibility("default")))
#define VORN_DLL_IMPORT __attribute__((visibility("default")))
#define VORN_STDCALL
#endif

#if defined(BUILDING_VORN_PLATFORM)
#define PLATFORM_API VORN_DLL_EXPORT
#elif defined(VORN_PLATFORM_STATIC)
#define PLATFORM_API
#else
#define PLATFORM_API VORN_DLL_IMPORT
#endif
