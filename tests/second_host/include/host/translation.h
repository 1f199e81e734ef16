// KEL's language settings, translation service and message box.
#pragma once

#include "host/kel_api.h"

// The host's language as a Windows code page; 936 is Simplified Chinese.
KEL_API extern int g_systemLanguageCode;
// Non-zero turns translation on even in Simplified Chinese.
KEL_API extern int g_enableTranslate;

// The translation of text under (fileKey, code), or a copy of text when
// there is none: a new text that the caller releases with kelFreeText.
KEL_API char* translateCode(const char* fileKey, int code, const char* text);
KEL_API void kelFreeText(char* text);
// Sets the translation of (fileKey, code); a null text removes it.
KEL_API void kelSetTranslation(const char* fileKey, int code, const char* text);

// KEL's message box: writes "box <flags>: <text>" on standard error and
// returns 1 (OK) at once.
KEL_API int AllMessageBox(const char* text, unsigned int flags, unsigned int third);
// How many boxes have been shown.
KEL_API int kelBoxCount();
