// The name that Microsoft's sources spell; wine's header is windows.h.
#pragma once

#include <windows.h>
