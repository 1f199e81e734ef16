// The doctor's end-to-end suites share this: a host folder with its img
// folder, and the report's checks found by name and by a part of their detail.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host_program_fixture.h"
#include "vendor/vrn_api.h"

namespace vorn_test {

// The checks of a doctor report whose name is check.
std::vector<Json> checksNamed(const Json& report, const std::string& check);

// The one check of that name whose detail holds part, or null.
Json checkWith(const Json& report, const std::string& check, const std::string& part);

// A folder or file under the host folder (the current one), the host folder
// itself when relative is empty, as doctor prints it: UTF-8, with this
// platform's separators.
std::string shownInHost(const std::filesystem::path& relative = {});

// Inline, so that it is made before the table of broken sites, which is
// built with it before main.
inline const std::string kAllEntriesFound =
    "all " + std::to_string(vendor::kEntryCount) + " entries found";

// A text in UTF-16 with its byte-order mark, as Notepad saves "Unicode";
// the text is ASCII.
std::string utf16(const std::string& ascii, bool bigEndian);

// Puts bytes where the device folder's ThirdInOne.dll is.
void replaceReader(DeviceWorkspace& site, const std::string& bytes);

class DoctorTest : public HostProgramTest {
  protected:
    DoctorTest() { std::filesystem::create_directories(workspace.imgDirectory()); }

    Json doctor(int expectedStatus) { return runJson({"doctor"}, expectedStatus); }
};

}  // namespace vorn_test
