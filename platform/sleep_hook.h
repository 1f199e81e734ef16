// How a pause reaches the program's handler across module boundaries.
//
// The platform core is linked statically into every module, so each DLL has
// its own copy of sleepMs; a handler set in the test program's copy would
// never see the plug-in's pauses. Instead, the test program exports one C
// function under kSleepHookName (it comes with setSleepHandler, in
// sleep_handler.cpp). Every copy of sleepMs looks that name up once in the
// main program and, when it is there, hands each pause to it. A host that
// exports no such function gets the system's sleep: the plug-in has no
// branch of its own for tests.
#pragma once

#include <cstdint>

namespace platform::detail {

using SleepHook = void (*)(std::uint32_t milliseconds);
constexpr const char* kSleepHookName = "vorn_sleep_hook";

// The system's sleep (platform file).
void systemSleep(std::uint32_t milliseconds);
// The main program's exported function of that name, or null (platform file).
SleepHook findProgramSleepHook();

}  // namespace platform::detail
