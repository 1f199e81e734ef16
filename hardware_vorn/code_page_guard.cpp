// The plug-in's texts must be code page 936 bytes at run time. A compiler
// without a GBK execution character set (clang, or MSVC without
// /execution-charset:.936) silently builds UTF-8 instead: this refuses such
// a build of the module.
namespace {

constexpr char kSample[] = "加";  // GBK BC D3; UTF-8 would be E5 8A A0
constexpr bool isCodePage936 =
    sizeof kSample == 3 && kSample[0] == '\xBC' && kSample[1] == '\xD3';

static_assert(isCodePage936,
              "texts are not code page 936: compile with a GBK execution character set "
              "(-fexec-charset=GBK, or /execution-charset:.936)");

}  // namespace
