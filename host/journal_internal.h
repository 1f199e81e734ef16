// Recording into the host stand-in's journal (host/seams.h). Internal to the
// host library: every facility that journals a call goes through here, so
// the lines and the typed records stay in one order under one lock.
#pragma once

#include <string>

#include "host/seams.h"

namespace host_internal {

// Appends one line to Journal::calls.
void recordCall(const std::string& line);
// Appends the line and the typed record together, under one lock, so a
// reader of the journal never sees one without the other.
void recordPort(const std::string& line, const host_seam::PortCall& call);
void recordMessageBox(const std::string& line, const host_seam::MessageBoxCall& call);
void recordTranslate(const std::string& line, const host_seam::TranslateCall& call);
void recordFileMove(const std::string& line, const host_seam::FileMoveCall& call);
void recordEvent(const std::string& line, const host_seam::EventCall& call);
// Runs the hook that tests install with host_seam::setPortSetterHook.
void runPortSetterHook(const host_seam::PortCall& call);
// Runs the hook that a host program installs with host_seam::setPortQueryHook.
void runPortQueryHook(const host_seam::PortCall& call);

}  // namespace host_internal
