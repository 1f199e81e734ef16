// Symbol visibility and the stdcall convention for the project's modules.
// Each shared library defines its own BUILDING_* macro while it is compiled.
#pragma once

#if defined(_WIN32)
#define VORN_DLL_EXPORT __declspec(dllexport)
#define VORN_DLL_IMPORT __declspec(dllimport)
#define VORN_STDCALL __stdcall
// Exported when the module's export list names it: the .def file decides.
#define VORN_LISTED_EXPORT
#else
#define VORN_DLL_EXPORT __attribute__((visibility("default")))
#define VORN_DLL_IMPORT __attribute__((visibility("default")))
#define VORN_STDCALL
// Visible, and exported when the module's version script names it.
#define VORN_LISTED_EXPORT VORN_DLL_EXPORT
#endif
