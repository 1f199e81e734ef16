/*
 * Shows the results of vorn-host's commands, each either as text for people or as one JSON object
 * on a line, as json_ decides. Results go to out_; messages, progress and failures go to err_, so
 * a script can read the results alone. Most JSON replies pass through printReply, which adds the
 * messages gathered in observed_, while the events of a watch and the versions go straight to
 * printJson. The progress line is the one piece of display state kept between calls: it has to be
 * wiped before other text is written over it.
 */
#include "tools/vorn_host/output.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "tools/vorn_host/options.h"

namespace vorn_host {

namespace {

using Json = nlohmann::ordered_json;

// Stands before failures on err_ and before the version on out_.
constexpr const char* kProgram = "vorn-host";

// The 13 fields of a read; an identity card fills the first nine.
constexpr const char* kFieldLabels[] = {
    "name",     "sex",       "nation",         "birth",        "identity number",
    "address",  "authority", "validity start", "validity end", "field 10",
    "field 11", "field 12",  "field 13",
};
// Fields from this index on are left out of the text when empty; see printFields.
constexpr std::size_t kLabelledIdentityFields = 9;
// Wide enough for the longest verdict, "WARN" or "FAIL", and one space.
constexpr int kVerdictColumn = 5;

struct NamedValue {
    int value;
    const char* name;
};

constexpr NamedValue kReaderTypes[] = {
    {0, "unknown"}, {1, "magnetic"}, {2, "IC"}, {3, "identity card"}, {4, "multi-card"},
};

constexpr NamedValue kFunctions[] = {
    {0, "read card number"},
    {1, "write card"},
    {2, "password"},
    {3, "read identity card"},
    {4, "beep"},
    {5, "read photo"},
    {6, "LED"},
};

// A value missing from the table is shown by its number, so 9 becomes "#9" and a code new to this
// table still prints.
template <std::size_t N>
std::string nameOf(const NamedValue (&table)[N], int value) {
    for (const NamedValue& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return "#" + std::to_string(value);
}

// The index counts from 0 but the labels from 1: past the 13 known labels, index 13 gives "field
// 14".
std::string fieldLabel(std::size_t index) {
    return index < std::size(kFieldLabels) ? kFieldLabels[index]
                                           : "field " + std::to_string(index + 1);
}

std::string readTitle(const std::string& command, int type) {
    // Type 0 stands for no card type, so the command is named alone.
    if (type == 0) return command;
    return command + " " + cardTypeLabel(static_cast<HW_CARD_TYPE>(type));
}

std::string attemptsText(int attempts) {
    return attempts == 1 ? "1 try" : std::to_string(attempts) + " tries";
}

const char* answeredBy(const CardRead& read) {
    if (!read.ok) return "";
    return read.identityCard ? "identity card" : "number card";
}

// A number card was asked for and an identity card answered.
bool identityAnsweredNumberRead(const CardRead& read) {
    // With type 0 no particular card was asked for, so an identity card is no surprise and needs
    // no note.
    return read.ok && read.identityCard && read.type != 0 && read.type != HW_CARD_ID_2ND;
}

Json messagesJson(const Observations& observed) {
    Json items = Json::array();
    for (const MessageSeen& m : observed.messages) {
        Json item;
        // The key stays present with null when a message has no code, so a reader of the JSON can
        // count on it.
        item["code"] = m.code ? Json(*m.code) : Json(nullptr);
        item["text"] = m.text;
        item["flags"] = m.flags;
        items.push_back(item);
    }
    return items;
}

// The part shared by a single read and a card that arrives during a watch. Json keeps its keys in
// the order they are set, so the order of these lines is the order in the output.
Json cardJson(const CardRead& read) {
    Json object;
    object["command"] = read.command;
    // Left out for type 0, where no card type applies; a reader of the JSON must allow for the
    // missing key.
    if (read.type != 0) object["type"] = read.type;
    object["ok"] = read.ok;
    object["attempts"] = read.attempts;
    object["number"] = read.number;
    if (read.command == "read") object["fields"] = read.fields;
    object["answered_by"] = answeredBy(read);
    object["photo"] = read.photo;
    object["photo_exists"] = read.photoExists;
    object["photo_problem"] = read.photoProblem;
    object["events"] = read.events;
    return object;
}

}  // namespace

int DoctorReport::count(Verdict verdict) const {
    int n = 0;
    for (const DoctorLine& line : lines) n += line.verdict == verdict ? 1 : 0;
    return n;
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Ok:
            return "OK";
        case Verdict::Warn:
            return "WARN";
        case Verdict::Fail:
            return "FAIL";
    }
    return "?";
}

std::string localTimeText(std::time_t when) {
    // Copied at once: both calls may share one buffer.
    const std::tm local = *std::localtime(&when);
    const std::tm utc = *std::gmtime(&when);
    // Local time and UTC are at most one calendar day apart. Across New Year the day of the year
    // jumps, so the year decides instead: 07:00 on 1 January against 23:00 UTC on 31 December
    // gives days = 1 and (24 + 7 - 23) * 60 = 480 minutes, shown as +08:00.
    const int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1)
                                                  : local.tm_yday - utc.tm_yday;
    const int offset = (days * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[16];
    // The sign is written apart and the division done on the absolute value; otherwise -210
    // minutes would give two negative parts instead of -03:30.
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+',
                  (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
    return std::string(stamp) + zone;
}

std::string messageLine(const MessageSeen& message) {
    std::string line = "message";
    if (message.code) line += " " + std::to_string(*message.code);
    return line + " [flags " + std::to_string(message.flags) + "]: " + message.text;
}

void Output::message(const MessageSeen& message) {
    // Otherwise the message would start on the progress line and mix with what stands there.
    clearProgress();
    err_ << messageLine(message) << std::endl;
}

void Output::progress(const std::string& text) {
    // Keeps the longest width so far, not the latest: the end of an earlier, longer text can still
    // be on the line, and clearProgress has to cover it too.
    progressWidth_ = std::max(progressWidth_, text.size());
    err_ << "\r" << text << std::flush;
}

void Output::clearProgress() {
    // Width 0 means no progress is showing, so nothing is written to err_ and the call costs
    // nothing when made just in case.
    if (progressWidth_ == 0) return;
    // Goes back to the line start, covers the text with spaces and goes back again, so the next
    // output begins in the first column.
    err_ << "\r" << std::string(progressWidth_, ' ') << "\r" << std::flush;
    progressWidth_ = 0;
}

void Output::cardRead(const CardRead& read) {
    clearProgress();
    if (json_) {
        Json object = cardJson(read);
        printReply(object, read.interrupted);
        return;
    }
    // A failed read has no card to show, so its line gives the number of tries instead.
    if (!read.ok) {
        out_ << readTitle(read.command, read.type) << ": no card (" << attemptsText(read.attempts)
             << ")" << (read.interrupted ? ", interrupted" : "") << "\n";
        return;
    }
    printCard(read);
}

// Prints one entry of a running watch. In JSON it goes to printJson, not printReply, so the entry
// carries no messages; watchEnded adds those.
void Output::cardArrived(const CardRead& read) {
    const std::string now = localTimeText(std::time(nullptr));
    if (json_) {
        Json object = cardJson(read);
        object["watch"] = "arrived";
        object["time"] = now;
        printJson(object);
        return;
    }
    out_ << now << " ";
    printCard(read);
    out_ << std::flush;  // a watch is read while it runs
}

void Output::cardLeft(const CardRead& read) {
    const std::string now = localTimeText(std::time(nullptr));
    if (json_) {
        Json object;
        object["command"] = read.command;
        if (read.type != 0) object["type"] = read.type;
        object["watch"] = "left";
        object["time"] = now;
        object["number"] = read.number;
        printJson(object);
        return;
    }
    // std::endl flushes here for the same reason as in cardArrived.
    out_ << now << " " << readTitle(read.command, read.type) << ": card " << read.number
         << " taken away" << std::endl;
}

void Output::watchEnded(const std::string& command, int type, int cards, bool interrupted) {
    const std::string now = localTimeText(std::time(nullptr));
    if (json_) {
        Json object;
        object["command"] = command;
        if (type != 0) object["type"] = type;
        // A watch counts as successful once it has seen at least one card, even if it was
        // interrupted; the interruption is reported separately.
        object["ok"] = cards > 0;
        object["watch"] = "ended";
        object["time"] = now;
        object["cards"] = cards;
        printReply(object, interrupted);
        return;
    }
    out_ << now << " " << readTitle(command, type) << ": watch ended, " << cards
         << (cards == 1 ? " card" : " cards") << " seen" << (interrupted ? ", interrupted" : "")
         << "\n";
}

void Output::printCard(const CardRead& read) {
    out_ << readTitle(read.command, read.type) << ": card read\n";
    if (identityAnsweredNumberRead(read)) {
        out_ << "note: an identity card answered, not the "
             << cardTypeLabel(static_cast<HW_CARD_TYPE>(read.type)) << " asked for\n";
    }
    out_ << "card number: " << read.number << "\n";
    if (!read.photo.empty()) {
        printFields(read.fields);
        out_ << "photo: " << read.photo;
        if (read.photoProblem.empty()) {
            out_ << (read.photoExists ? " (exists)" : " (missing)") << "\n";
        } else {
            out_ << " (" << read.photoProblem << ")\n";
        }
    }
    // read.events counts the newest events, which stand at the end of the list. With 5 events seen
    // and read.events 2, printing starts at index 3. The min keeps a count larger than the list
    // from wrapping below zero; it then starts at 0.
    printEvents(observed_.events.size() - std::min(read.events, observed_.events.size()));
}

void Output::info(const DeviceInfo& info) {
    if (json_) {
        Json object;
        object["command"] = "info";
        object["ok"] = true;
        object["reader_type"] = info.readerType;
        object["name"] = info.name;
        object["device_folder"] = info.folder;
        object["port"] = info.port;
        Json cards = Json::array();
        for (const auto& [type, name] : info.cardTypes) {
            Json card;
            card["type"] = type;
            card["name"] = name;
            cards.push_back(card);
        }
        object["card_types"] = cards;
        object["functions"] = info.functions;
        printReply(object);
        return;
    }
    // The reader type is given as number and name, so the number can still be looked up when
    // nameOf does not know it.
    out_ << "reader type: " << info.readerType << " (" << nameOf(kReaderTypes, info.readerType)
         << ")\n";
    out_ << "name: " << info.name << "\n";
    out_ << "device folder: " << info.folder << "\n";
    out_ << "port: " << info.port << "\n";
    out_ << "card types:\n";
    for (const auto& [type, name] : info.cardTypes) out_ << "  " << type << ": " << name << "\n";
    out_ << "enabled functions:\n";
    for (int function : info.functions) {
        out_ << "  " << function << ": " << nameOf(kFunctions, function) << "\n";
    }
}

void Output::blockWrite(const BlockWrite& write) {
    // A result of 0 is the one value taken as success; the raw result is shown in both forms.
    const bool ok = write.result == 0;
    if (json_) {
        Json object;
        object["command"] = "write";
        object["ok"] = ok;
        object["block"] = write.block;
        object["data"] = write.data;
        object["result"] = write.result;
        printReply(object);
        return;
    }
    out_ << "write block " << write.block << ": " << (ok ? "written" : "not written") << " (result "
         << write.result << ")\n";
    out_ << "data: " << write.data << "\n";
}

void Output::beep(const BeepDone& beep) {
    if (json_) {
        Json object;
        object["command"] = "beep";
        object["ok"] = true;
        object["length"] = beep.length;
        // The result is passed on as it came and does not affect "ok".
        object["result"] = beep.result;
        printReply(object);
        return;
    }
    out_ << "beep " << beep.length << ": done (result " << beep.result << ")\n";
}

void Output::doctor(const DoctorReport& report) {
    const int failures = report.count(Verdict::Fail);
    const int warnings = report.count(Verdict::Warn);
    if (json_) {
        Json object;
        object["command"] = "doctor";
        // Warnings do not count against "ok"; a single failure does.
        object["ok"] = failures == 0;
        object["failures"] = failures;
        object["warnings"] = warnings;
        Json checks = Json::array();
        for (const DoctorLine& line : report.lines) {
            Json check;
            check["status"] = verdictName(line.verdict);
            check["check"] = line.check;
            check["detail"] = line.detail;
            check["advice"] = line.advice;
            checks.push_back(check);
        }
        object["checks"] = checks;
        // The settings appear in the JSON form only; the text form goes on with the checks.
        Json settings = Json::array();
        for (const SettingSeen& s : report.settings) {
            Json setting;
            setting["section"] = s.section;
            setting["key"] = s.key;
            setting["value"] = s.value;
            setting["source"] = s.source;
            setting["text"] = s.text;
            settings.push_back(setting);
        }
        object["settings"] = settings;
        printReply(object, report.interrupted);
        return;
    }
    for (const DoctorLine& line : report.lines) {
        // setw applies to the next item alone, so it is set again on each line and only the
        // verdict is padded.
        out_ << std::left << std::setw(kVerdictColumn) << verdictName(line.verdict) << " "
             << line.check << ": " << line.detail << "\n";
        if (!line.advice.empty()) {
            // The indent is the verdict column and the space after it, 5 + 1 = 6, which puts the
            // arrow under the name of the check.
            out_ << std::string(kVerdictColumn + 1, ' ') << "-> " << line.advice << "\n";
        }
    }
    out_ << "doctor: " << failures << (failures == 1 ? " failure, " : " failures, ") << warnings
         << (warnings == 1 ? " warning" : " warnings")
         << (report.interrupted ? ", interrupted" : "") << "\n";
}

void Output::versions(const Versions& versions) {
    if (json_) {
        Json plugin;
        plugin["path"] = versions.pluginPath;
        plugin["version"] = versions.pluginVersion ? Json(*versions.pluginVersion) : Json(nullptr);
        Json object;
        object["command"] = "version";
        object["ok"] = versions.problem.empty();
        object["version"] = versions.program;
        object["plugin"] = plugin;
        if (!versions.problem.empty()) object["error"] = versions.problem;
        printJson(object);
    } else {
        out_ << kProgram << " " << versions.program << "\n";
        // With a problem there may be no plug-in to describe, so this line is skipped and the
        // problem is written to err_ below, in both forms.
        if (versions.problem.empty()) {
            out_ << "plug-in " << versions.pluginPath << " "
                 << versions.pluginVersion.value_or("unknown") << "\n";
        }
    }
    if (!versions.problem.empty()) err_ << kProgram << ": " << versions.problem << "\n";
}

void Output::failure(const std::string& command, const std::string& reason, bool interrupted) {
    clearProgress();
    if (json_) {
        Json object;
        object["command"] = command;
        object["ok"] = false;
        object["error"] = reason;
        // There is no return after this: in JSON form the reason goes both into the reply on out_
        // and, as text, to err_.
        printReply(object, interrupted);
    }
    err_ << kProgram << ": " << reason << "\n";
}

// Completes a reply by changing the caller's object, so the messages come after the command's own
// keys.
void Output::printReply(nlohmann::ordered_json& object, bool interrupted) {
    object["messages"] = messagesJson(observed_);
    // Present only when true, so a missing key means the command was not interrupted.
    if (interrupted) object["interrupted"] = true;
    printJson(object);
}

void Output::printJson(const nlohmann::ordered_json& object) {
    // Texts that are not UTF-8 are replaced, never a reason to fail.
    out_ << object.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

// The first nine fields are printed even when empty, so that a gap in an identity card's data
// shows; later ones appear only when filled.
void Output::printFields(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i >= kLabelledIdentityFields && fields[i].empty()) continue;
        out_ << fieldLabel(i) << ": " << fields[i] << "\n";
    }
}

void Output::printEvents(std::size_t first) {
    for (std::size_t i = first; i < observed_.events.size(); ++i) {
        const EventSeen& event = observed_.events[i];
        std::string shown;
        for (const std::string& field : event.fields) {
            if (field.empty()) continue;
            if (!shown.empty()) shown += ", ";
            shown += field;
        }
        // The count includes the empty fields that the list leaves out: the fields "A", "" and "B"
        // print as "3 fields: A, B".
        out_ << "event " << event.event << ": " << event.fields.size() << " fields: " << shown
             << "\n";
    }
}

}  // namespace vorn_host
