// The scratch host folder the check runs in: the simulated reader in the
// device folder with three known cards on it, and img\ for the photo.
#pragma once

#include <string>

namespace host_check {

// What the simulated reader holds, as the plug-in must give it back.
struct TestCards {
    std::string emNumber;
    std::string mifareNumber;
    std::string identityNumber;
    std::string validityStart;
    std::string validityEnd;
};
extern const TestCards kTestCards;

// Makes a new folder under the system's temporary folder and lays the site
// out in it. Returns the folder, or empty with why set.
std::string makeScratchSite(const std::string& simulatedReader, const std::string& deviceFolder,
                            std::string& why);
void removeScratchSite(const std::string& folder);

}  // namespace host_check
