// Symbol visibility and the stdcall convention for the project's modules.
// Each shared library defines its own BUILDING_* macro while it is compiled.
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
