// vorn-host: the reference host program of hardware_VORN.
#include <iostream>
#include <string>
#include <vector>

#include "host/seams.h"
#include "tools/vorn_host/host_program.h"

int main(int argc, char** argv) {
    // One command per process: nothing reads the host journal.
    host_seam::setJournalEnabled(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vorn_host::runHostProgram(args, std::cout, std::cerr);
}
