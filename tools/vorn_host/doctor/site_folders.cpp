// The checks of the site's folders: the root folder the host works in, the
// device folder under it, and img\ beside hardware\.
#include "host/ini_file.h"
#include "platform/platform.h"
#include "platform/site_files.h"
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

// An earlier read's photo that the next read of the same card must replace:
// img\P<number>.bmp.
bool isPhotoName(const std::string& name) {
    const std::string folded = host_ini::foldName(name);
    const std::string extension = ".bmp";
    return folded.size() > 1 + extension.size() && folded[0] == 'p' &&
           folded.compare(folded.size() - extension.size(), extension.size(), extension) == 0;
}

// The reader moves each identity photo over the earlier one of its card;
// what the system will not let it replace keeps the old photo.
void checkEarlierPhotos(DoctorContext& c, const std::string& folder) {
    const auto entries = platform::listFolder(folder);
    if (!entries) return;
    int readOnly = 0;
    int held = 0;
    int folders = 0;
    for (const platform::FolderEntry& entry : *entries) {
        if (!isPhotoName(entry.name)) continue;
        switch (platform::replacing(inFolder(folder, entry.name))) {
            case platform::Replacing::ReadOnly:
                ++readOnly;
                break;
            case platform::Replacing::Held:
                ++held;
                break;
            case platform::Replacing::Folder:
                ++folders;
                break;
            case platform::Replacing::Possible:
                break;
        }
    }
    const std::string at = shown(folder);
    if (readOnly > 0) {
        c.add(tr("img folder"), Verdict::Fail,
              tr("photos in {1} that the next read of the same card cannot replace, as they are "
                 "read-only: {2}",
                 {at, std::to_string(readOnly)}),
              tr("clear their read-only attribute (attrib -r {1}\\P*.bmp), or delete them", {at}));
    }
    if (held > 0) {
        c.add(tr("img folder"), Verdict::Fail,
              tr("photos in {1} that the next read of the same card cannot replace, as another "
                 "program holds them open: {2}",
                 {at, std::to_string(held)}),
              tr("close the program that has them open (a picture viewer, a scan), or restart "
                 "the computer"));
    }
    if (folders > 0) {
        c.add(tr("img folder"), Verdict::Fail,
              tr("folders in {1} named as a card's photo, which no read can replace: {2}",
                 {at, std::to_string(folders)}),
              tr("remove the folders named P....bmp from {1}", {at}));
    }
}

// Where vorn-host looks for the site when it is not where it starts.
const char* const kNameTheRoot =
    N_("name the host folder, the one that holds hardware\\ and img\\, with --root; a "
       "shortcut to vorn-host on Windows starts in its start-in folder (起始位置), which must be "
       "that folder when --root is not given");

std::string hostAdvice(HostProblem problem) {
    switch (problem) {
        case HostProblem::TranslationTable:
            return tr(
                "name a readable translation table with --translations, or leave the option "
                "out");
        case HostProblem::RootTooLong:
            return tr("move the host folder to a shorter path, e.g. D:\\host");
        case HostProblem::OutsideCodePage:
            return tr(
                "on Windows set the system locale (\"Language for non-Unicode programs\") to "
                "one whose code page holds the name, e.g. Chinese (936), or rename the folder");
        case HostProblem::RootMissing:
        case HostProblem::None:
            break;
    }
    return tr(kNameTheRoot);
}

}  // namespace

bool checkHost(DoctorContext& c, FolderChange& folder) {
    const HostSetUp setUp = setUpHostFolder(c.options, folder);
    if (setUp.problem != HostProblem::None) {
        c.add(tr("host"), Verdict::Fail, setUp.reason, hostAdvice(setUp.problem));
        return false;
    }
    c.add(tr("root folder"), Verdict::Ok, shown(platform::currentDirectory()));
    return true;
}

void checkDeviceFolder(DoctorContext& c) {
    const std::string path = absoluteHostPath(c.deviceFolder);
    if (platform::directoryExists(path)) {
        c.add(tr("device folder"), Verdict::Ok, shown(path));
        return;
    }
    const std::string above = rootAbove(c.deviceFolder);
    // Without hardware\ here, this is not the host folder: a device folder
    // made here would be a second tree that the host never reads.
    const bool hardwareHere = platform::directoryExists(
        absoluteHostPath(folderOfPath(platform::nativePath(c.deviceFolder))));
    std::string advice;
    if (!above.empty()) {
        advice =
            tr("the folder above holds hardware\\: run with --root {1} (vorn-host in the "
               "package's tools folder is one below the host folder)",
               {shown(above)});
    } else if (!hardwareHere) {
        advice = tr(kNameTheRoot);
    } else {
        advice =
            tr("name the device folder under hardware\\ with --folder, or create it with {1} "
               "and {2}",
               {kVendorLibrary, configFileName()});
    }
    c.add(tr("device folder"), Verdict::Fail, tr("{1} not found", {shown(path)}), advice);
}

void checkPhotoFolder(DoctorContext& c) {
    const std::string path = absoluteHostPath(kPhotoFolder);
    const std::string shape = shapeOf(path);
    if (!shape.empty() && !platform::directoryExists(path)) {
        c.add(tr("img folder"), Verdict::Fail,
              shapeSentence(path,
                            {N_("{1} is a file, not a folder: identity photos cannot be handed "
                                "over"),
                             nullptr,
                             N_("{1} is a FIFO (named pipe), not a folder: identity photos cannot "
                                "be handed over"),
                             N_("{1} is a device or socket, not a folder: identity photos cannot "
                                "be handed over")},
                            {}),
              tr("remove or rename it, and create the folder img there, writable by the host"));
    } else if (!platform::directoryExists(path)) {
        c.add(tr("img folder"), Verdict::Warn,
              tr("{1} not found: identity photos cannot be handed over", {shown(path)}),
              tr("create it beside hardware\\, writable by the host (vorn-host creates it for its "
                 "commands, a host may not)"));
    } else if (!folderIsWritable(path)) {
        c.add(tr("img folder"), Verdict::Fail,
              tr("{1} is not writable: identity photos are lost", {shown(path)}),
              tr("let the host's user write to it"));
    } else {
        c.add(tr("img folder"), Verdict::Ok, tr("{1}, writable", {shown(path)}));
        checkEarlierPhotos(c, path);
    }
}

}  // namespace vorn_host
