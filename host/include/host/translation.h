// The host's language settings, translation service and message box.
#pragma once

#include <string>

#include "host/host_api.h"

// The host's language as a Windows code page; 936 is Simplified Chinese.
HOST_API extern int g_systemLanguageCode;
// Non-zero turns translation on even in Simplified Chinese.
HOST_API extern int g_enableTranslate;

// The translation of text under (fileKey, code) from the loaded table, or
// text itself when the table has none.
HOST_API std::string translateCode(const std::string& fileKey, int code, const std::string& text);
// Loads a translation table (see docs/messages.md); false when the file
// cannot be read. Entries add to or replace those already loaded.
HOST_API bool loadTranslationTable(const std::string& path);
HOST_API void setTranslation(const std::string& fileKey, int code, const std::string& text);
HOST_API void clearTranslations();

// The host's modal message box. By default it writes the text, converted
// from code page 936 to UTF-8, and the flags on standard error.
HOST_API int AllMessageBox(const char* text, unsigned int flags, unsigned int third);
