// The console around the host program: interrupts from the keyboard or the
// system, whether standard error is a terminal, and the standard streams for
// UTF-8 text. One implementation file per platform.
#pragma once

#include <ostream>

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

// Whether the program has its console to itself, as when it was started
// from Explorer (a double-click): the window closes when it ends. Never on
// POSIX.
bool consoleOfItsOwn();
// Waits for a key on the console; returns at once without one.
void waitForKey();

// Standard output and standard error for UTF-8 text. A stream that is a
// Windows console takes the text through the console's wide-character
// interface, whatever the console's code page; on Windows a pipe or a file
// takes it in the console's code page (the ANSI one without a console), as
// Windows programs write there; on POSIX every stream takes the bytes as
// they are.
std::ostream& textOutput();
std::ostream& textError();
// Standard output for UTF-8 data (JSON): as textOutput on a console, else
// the UTF-8 bytes as they are.
std::ostream& dataOutput();

}  // namespace platform
