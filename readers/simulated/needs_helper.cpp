// The variant that imports the helper library: one call while it loads ties
// it to the helper, so the system loader must find the helper first.
#include "readers/simulated/reader_helper.h"

namespace {
[[maybe_unused]] const int kHelperAnswer = vorn_reader_helper_answer();
}  // namespace
