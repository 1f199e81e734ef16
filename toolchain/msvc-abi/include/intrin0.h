// Visual C++'s subset of <intrin.h> for the standard library headers;
// clang declares every intrinsic they use in its own <intrin.h>.
#pragma once

#include <intrin.h>
