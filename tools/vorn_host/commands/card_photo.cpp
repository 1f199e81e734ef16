// read and poll: whether a card is an identity card, and why its photo is
// not in place, from the host's own file move during the read.
#include <algorithm>

#include "hardware_vorn/reading/card_records.h"
#include "host/seams.h"
#include "platform/platform.h"
#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/commands/card_read_parts.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// Why the photo of this identity read is not in place, from the host's own
// file move during the read (in the host journal, which each try clears);
// empty when it was moved there.
std::string photoProblem(const std::string& headFileName) {
    const std::vector<host_seam::FileMoveCall> moves = host_seam::journal().fileMoves;
    const auto move = std::find_if(moves.rbegin(), moves.rend(),
                                   [&](const auto& m) { return m.target == headFileName; });
    const bool there = platform::fileExists(absoluteHostPath(headFileName));
    if (move == moves.rend()) {
        return there ? tr("not moved: the reader gave no bitmap to move (its photo file is "
                          "missing or is not a bitmap); the file there is from an earlier read")
                     : tr("not moved: the reader gave no bitmap to move (its photo file is "
                          "missing or is not a bitmap)");
    }
    if (move->result != 0) {
        // The maker's library names its photo file with a path of the system.
        const std::string source = platform::systemToUtf8(move->source);
        switch (platform::replacing(absoluteHostPath(headFileName))) {
            case platform::Replacing::ReadOnly:
                return tr(
                    "not moved: the photo there is from an earlier read and read-only, so {1} "
                    "could not replace it; clear its read-only attribute or delete it",
                    {source});
            case platform::Replacing::Held:
                return tr(
                    "not moved: another program holds the photo there open, so {1} could not "
                    "replace it; close that program (a picture viewer, a scan)",
                    {source});
            case platform::Replacing::Folder:
                return tr(
                    "not moved: a folder has the photo's name, so {1} could not be moved there; "
                    "remove that folder",
                    {source});
            case platform::Replacing::Possible:
                break;
        }
        return tr(
            "not moved: moving {1} there was refused; vorn-host doctor tells whether the "
            "img folder is there and writable",
            {source});
    }
    return there ? "" : tr("moved, but gone since");
}

}  // namespace

void describePhoto(ItfCardReader2nd* reader, const std::string& number, CardRead& read) {
    if (reader == nullptr) return;
    const std::string head = reader->getHeadFileName();
    // A number card keeps the head file name of an earlier identity read:
    // only the photo named after this card's number is this card's.
    read.identityCard = !head.empty() && head == vorn::photoFileName(number);
    if (!read.identityCard) return;
    read.photo = platform::cp936ToUtf8(platform::nativePath(head));
    read.photoProblem = photoProblem(head);
    // Only a photo this read moved there counts: an earlier read's file is
    // no proof.
    read.photoExists = read.photoProblem.empty();
}

}  // namespace vorn_host
