// wine's windef.h without its C-only "inline" macro, which it also defines
// in C++ when _MSC_VER is set.
#pragma once

#include_next <windef.h>

#ifdef __cplusplus
#undef inline
#endif
