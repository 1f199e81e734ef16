// Makes the compiler lay out the reader class's operation tables, for the
// layout check (check_vtable_layouts.cmake): a call through the class.
#include "hardware_vorn/CCardAccessor_VORN.h"

std::string probeHardwareName(CCardAccessor_VORN& reader) { return reader.getHardwareName(); }
