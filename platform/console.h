// The console around the host program: interrupts from the keyboard or the
// system, and whether standard error is a terminal. One implementation file
// per platform.
#pragma once

namespace platform {

// From now on Ctrl-C and SIGTERM (Ctrl-C and Ctrl-Break on Windows) only
// raise a flag, so the program can close the reader before it stops. A
// second one while the first is still pending stops the program at once.
void catchInterrupts();
// Back to the system's default handling.
void releaseInterrupts();
bool interruptRequested();
void clearInterrupt();

bool standardErrorIsTerminal();

}  // namespace platform
