// The host stand-in's texts must be code page 936 bytes at run time, as the
// plug-in's are (hardware_vorn/code_page_guard.cpp).
#include "host/texts_cp936.h"
#include "platform/code_page_936.h"

static_assert(platform::cp936::isEncodingSample(host_texts::kEncodingSample),
              "the built-in texts are not code page 936: generate them with "
              "vorn_code_page_936_texts (cmake/CodePage936Texts.cmake) in CP936");
