#include "tools/vorn_host/output.h"

#include "tools/vorn_host/json_writer.h"
#include "tools/vorn_host/options.h"

namespace vorn_host {

namespace {

constexpr const char* kProgram = "vorn-host";

// The 13 fields of a read; an identity card fills the first nine.
constexpr const char* kFieldLabels[] = {
    "name",     "sex",       "nation",         "birth",        "identity number",
    "address",  "authority", "validity start", "validity end", "field 10",
    "field 11", "field 12",  "field 13",
};
constexpr std::size_t kLabelledIdentityFields = 9;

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

template <std::size_t N>
std::string nameOf(const NamedValue (&table)[N], int value) {
    for (const NamedValue& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return "#" + std::to_string(value);
}

std::string fieldLabel(std::size_t index) {
    return index < std::size(kFieldLabels) ? kFieldLabels[index]
                                           : "field " + std::to_string(index + 1);
}

std::string cardTypesJson(const DeviceInfo& info) {
    std::vector<std::string> items;
    for (const auto& [type, name] : info.cardTypes) {
        items.push_back(JsonObject().number("type", type).text("name", name).str());
    }
    return jsonArray(items);
}

std::string numbersJson(const std::vector<int>& numbers) {
    std::vector<std::string> items;
    for (int n : numbers) items.push_back(std::to_string(n));
    return jsonArray(items);
}

std::string readTitle(const CardRead& read) {
    if (read.type == 0) return read.command;
    return read.command + " " + cardTypeLabel(static_cast<HW_CARD_TYPE>(read.type));
}

std::string attemptsText(int attempts) {
    return attempts == 1 ? "1 try" : std::to_string(attempts) + " tries";
}

}  // namespace

void Output::cardRead(const CardRead& read) {
    const std::size_t events = observed_.events.size();
    if (json_) {
        JsonObject object;
        object.text("command", read.command);
        if (read.type != 0) object.number("type", read.type);
        object.flag("ok", read.ok).number("attempts", read.attempts).text("number", read.number);
        if (read.command == "read") object.raw("fields", jsonStringArray(read.fields));
        object.text("photo", read.photo)
            .flag("photo_exists", read.photoExists)
            .number("events", static_cast<long long>(events))
            .raw("messages", messagesJson());
        out_ << object.str() << "\n";
        return;
    }
    if (!read.ok) {
        out_ << readTitle(read) << ": no card (" << attemptsText(read.attempts) << ")\n";
        return;
    }
    out_ << readTitle(read) << ": card read\n";
    out_ << "card number: " << read.number << "\n";
    if (!read.photo.empty()) {
        printFields(read.fields);
        out_ << "photo: " << read.photo << (read.photoExists ? " (exists)" : " (missing)") << "\n";
    }
    printEvents();
}

void Output::info(const DeviceInfo& info) {
    if (json_) {
        out_ << JsonObject()
                    .text("command", "info")
                    .flag("ok", true)
                    .number("reader_type", info.readerType)
                    .text("name", info.name)
                    .text("device_folder", info.folder)
                    .number("port", info.port)
                    .raw("card_types", cardTypesJson(info))
                    .raw("functions", numbersJson(info.functions))
                    .raw("messages", messagesJson())
                    .str()
             << "\n";
        return;
    }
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
    const bool ok = write.result == 0;
    if (json_) {
        out_ << JsonObject()
                    .text("command", "write")
                    .flag("ok", ok)
                    .number("block", write.block)
                    .text("data", write.data)
                    .number("result", write.result)
                    .raw("messages", messagesJson())
                    .str()
             << "\n";
        return;
    }
    out_ << "write block " << write.block << ": " << (ok ? "written" : "not written") << " (result "
         << write.result << ")\n";
    out_ << "data: " << write.data << "\n";
}

void Output::beep(const BeepDone& beep) {
    if (json_) {
        out_ << JsonObject()
                    .text("command", "beep")
                    .flag("ok", true)
                    .number("length", beep.length)
                    .number("result", beep.result)
                    .raw("messages", messagesJson())
                    .str()
             << "\n";
        return;
    }
    out_ << "beep " << beep.length << ": done (result " << beep.result << ")\n";
}

void Output::failure(const std::string& command, const std::string& reason) {
    if (json_) {
        out_ << JsonObject()
                    .text("command", command)
                    .flag("ok", false)
                    .text("error", reason)
                    .raw("messages", messagesJson())
                    .str()
             << "\n";
    }
    err_ << kProgram << ": " << reason << "\n";
}

void Output::printFields(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i >= kLabelledIdentityFields && fields[i].empty()) continue;
        out_ << fieldLabel(i) << ": " << fields[i] << "\n";
    }
}

void Output::printEvents() {
    for (const EventSeen& event : observed_.events) {
        std::string shown;
        for (const std::string& field : event.fields) {
            if (field.empty()) continue;
            if (!shown.empty()) shown += ", ";
            shown += field;
        }
        out_ << "event " << event.event << ": " << event.fields.size() << " fields: " << shown
             << "\n";
    }
}

std::string Output::messagesJson() const {
    std::vector<std::string> items;
    for (const MessageSeen& m : observed_.messages) {
        items.push_back(JsonObject().text("text", m.text).number("flags", m.flags).str());
    }
    return jsonArray(items);
}

}  // namespace vorn_host
