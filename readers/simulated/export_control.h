// Which entries this build of the library exports. A variant built with
// VORN_SIM_WITHOUT_<EntryName> keeps that function but does not export it,
// so the plug-in finds exactly that one name missing. The project builds
// with hidden visibility and no .def file, so an entry without
// VORN_DLL_EXPORT is not exported on any platform.
#pragma once

#include "platform/export.h"

#if defined(VORN_SIM_WITHOUT_VRN_Init)
#define SIM_EXPORT_VRN_Init
#else
#define SIM_EXPORT_VRN_Init VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_Close)
#define SIM_EXPORT_VRN_Close
#else
#define SIM_EXPORT_VRN_Close VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_Beep2)
#define SIM_EXPORT_VRN_Beep2
#else
#define SIM_EXPORT_VRN_Beep2 VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_Led)
#define SIM_EXPORT_VRN_Led
#else
#define SIM_EXPORT_VRN_Led VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_LoadKey)
#define SIM_EXPORT_VRN_LoadKey
#else
#define SIM_EXPORT_VRN_LoadKey VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_LookupCard)
#define SIM_EXPORT_VRN_LookupCard
#else
#define SIM_EXPORT_VRN_LookupCard VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_Authenticate)
#define SIM_EXPORT_VRN_Authenticate
#else
#define SIM_EXPORT_VRN_Authenticate VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_ReadMefire)
#define SIM_EXPORT_VRN_ReadMefire
#else
#define SIM_EXPORT_VRN_ReadMefire VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_WriteMefire)
#define SIM_EXPORT_VRN_WriteMefire
#else
#define SIM_EXPORT_VRN_WriteMefire VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_GT_Halt)
#define SIM_EXPORT_VRN_GT_Halt
#else
#define SIM_EXPORT_VRN_GT_Halt VORN_DLL_EXPORT
#endif

#if defined(VORN_SIM_WITHOUT_VRN_GT_Reset)
#define SIM_EXPORT_VRN_GT_Reset
#else
#define SIM_EXPORT_VRN_GT_Reset VORN_DLL_EXPORT
#endif
