// The plug-in's texts must be code page 936 bytes at run time. They come
// from a generated header of byte escapes: this refuses a module built from
// a header of another encoding.
#include "hardware_vorn/texts_cp936.h"
#include "platform/code_page_936.h"

static_assert(platform::cp936::isEncodingSample(vorn::texts::kEncodingSample),
              "the built-in texts are not code page 936: generate them with "
              "vorn_code_page_936_texts (cmake/CodePage936Texts.cmake) in CP936");
