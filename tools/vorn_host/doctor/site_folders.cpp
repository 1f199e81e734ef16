// The checks of the site's folders: the root folder the host works in, the
// device folder under it, and img\ beside hardware\.
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// Where the device folder is when this one is not: the folder above the
// current one when it holds hardware\ (vorn-host run from the package's
// tools\); empty otherwise. deviceFolder: hardware\<folder>.
std::string rootAbove(const std::string& deviceFolder) {
    // With the current folder C:\site\tools this gives C:\site; the search goes up one level and
    // no further.
    const std::string above = folderOfPath(platform::currentDirectory());
    if (above.empty()) return {};
    // hardware\<folder>\ itself, or at least hardware\ with other devices.
    const std::string device = platform::nativePath(deviceFolder);
    // For hardware\X the first test looks for that very folder, the second for hardware alone, so
    // a wrong device name still leads to the advice about --root.
    const bool holds = platform::directoryExists(inFolder(above, device)) ||
                       platform::directoryExists(inFolder(above, folderOfPath(device)));
    return holds ? above : std::string();
}

}  // namespace

// Runs before the other checks and decides whether they run at all: false ends the doctor after
// this one line. The caller owns folder and keeps it until the last check is done, because the
// later checks resolve their paths in the root folder set up here.
bool checkHost(DoctorContext& c, FolderChange& folder) {
    const std::string reason = setUpHost(c.options, folder);
    if (!reason.empty()) {
        // The reason is only text for the reader, so the advice is chosen by asking the platform
        // again whether the current folder or an argument holds a name outside the code page.
        const bool codePage = !platform::currentDirectoryOutsideCodePage().empty() ||
                              !platform::argumentOutsideCodePage().empty();
        c.add(tr("host"), Verdict::Fail, reason,
              codePage ? tr("on Windows set the system locale (\"Language for non-Unicode "
                            "programs\") to one whose code page holds the name, e.g. Chinese "
                            "(936), or rename the folder")
                       : tr("--root names the folder that holds hardware\\<folder>\\ and img\\; "
                            "--translations a readable table file"));
        return false;
    }
    // Asked after the set-up has succeeded, so the line names the folder the host really works in,
    // not the --root text as typed.
    c.add(tr("root folder"), Verdict::Ok, shown(platform::currentDirectory()));
    return true;
}

// A missing folder is a FAIL, but the doctor goes on to the next check. The advice depends on
// whether the folder above looks like the real root: if so it suggests --root with that folder,
// otherwise creating the device folder or naming another.
void checkDeviceFolder(DoctorContext& c) {
    const std::string path = absoluteHostPath(c.deviceFolder);
    if (platform::directoryExists(path)) {
        c.add(tr("device folder"), Verdict::Ok, shown(path));
        return;
    }
    // Looked up only after the device folder was not found, since it serves the advice alone.
    const std::string above = rootAbove(c.deviceFolder);
    c.add(tr("device folder"), Verdict::Fail, tr("{1} not found", {shown(path)}),
          above.empty() ? tr("create it with {1} and {2}, or name the right one with --folder",
                             {kVendorLibrary, configFileName()})
                        : tr("the folder above holds hardware\\: run with --root {1} (vorn-host in "
                             "the package's tools folder is one below the host folder)",
                             {shown(above)}));
}

// Adds one line. The cases must stay in this order: something else under the name, nothing there,
// a folder that cannot be written, a good folder. The trial write comes last because it would also
// fail for the first two and hide the real cause.
void checkPhotoFolder(DoctorContext& c) {
    const std::string path = absoluteHostPath(kPhotoFolder);
    const std::string shape = shapeOf(path);
    // The shape is empty when nothing is there, so a missing folder passes on to the next branch,
    // where it is a warning and not a FAIL.
    if (!shape.empty() && !platform::directoryExists(path)) {
        c.add(tr("img folder"), Verdict::Fail,
              tr("{1} is {2}, not a folder: identity photos cannot be handed over",
                 {shown(path), shape}),
              tr("remove or rename it, and create the folder img there, writable by the host"));
    } else if (!platform::directoryExists(path)) {
        c.add(tr("img folder"), Verdict::Warn,
              tr("{1} not found: identity photos cannot be handed over", {shown(path)}),
              tr("create it beside hardware\\, writable by the host (vorn-host creates it for its "
                 "commands, a host may not)"));
    } else if (!folderIsWritable(path)) {
        // A FAIL, where a missing folder is only a WARN: the folder exists, yet the trial file
        // could not be written to it.
        c.add(tr("img folder"), Verdict::Fail,
              tr("{1} is not writable: identity photos are lost", {shown(path)}),
              tr("let the host's user write to it"));
    } else {
        c.add(tr("img folder"), Verdict::Ok, tr("{1}, writable", {shown(path)}));
    }
}

}  // namespace vorn_host
