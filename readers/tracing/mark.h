// The mark the tracing library carries in its own export table: one entry of
// this name beside the eleven, which no maker's library has. vorn-host's
// doctor looks for it to tell the tracing library from the maker's.
#pragma once

namespace tracing {

constexpr const char* kMarkEntryName = "VornTracingLibrary";
// The mark's call gives the product and version of the build, e.g.
// "hardware_VORN 1.0.0"; plain C, the platform's default convention.
using MarkEntry_t = const char* (*)();

}  // namespace tracing
