/*
 * Answers a constant 1, so the call needs no setup.
 */
#include "readers/simulated/reader_helper.h"

extern "C" int vorn_reader_helper_answer() { return 1; }
