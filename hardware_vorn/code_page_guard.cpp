// The plug-in's and the host's texts must be code page 936 bytes at run
// time. They come from generated headers of byte escapes: this refuses a
// module built from headers of another encoding (UTF-8 would give "加" as
// E5 8A A0 where code page 936 has BC D3).
#include <cstddef>

#include "hardware_vorn/texts_cp936.h"
#include "host/texts_cp936.h"

namespace {

template <std::size_t N>
constexpr bool isCodePage936(const char (&sample)[N]) {
    return N == 3 && sample[0] == '\xBC' && sample[1] == '\xD3';
}

static_assert(isCodePage936(vorn::texts::kEncodingSample) &&
                  isCodePage936(host_texts::kEncodingSample),
              "the built-in texts are not code page 936: generate them with "
              "vorn_code_page_936_texts (cmake/CodePage936Texts.cmake) in CP936");

}  // namespace
