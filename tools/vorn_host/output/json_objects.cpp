#include "tools/vorn_host/output/json_objects.h"

#include "tools/vorn_host/output/labels.h"

namespace vorn_host {

namespace {

const char* answeredBy(const CardRead& read) {
    if (!read.ok) return "";
    return read.identityCard ? "identity card" : "number card";
}

}  // namespace

Json messagesJson(const Observations& observed) {
    Json items = Json::array();
    for (const MessageSeen& m : observed.messages) {
        Json item;
        item["code"] = m.code ? Json(*m.code) : Json(nullptr);
        item["text"] = m.text;
        item["flags"] = m.flags;
        items.push_back(item);
    }
    return items;
}

Json cardJson(const CardRead& read) {
    Json object;
    object["command"] = read.command;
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
    if (!read.page.empty()) {
        object["page"] = read.page;
        object["page_problem"] = read.pageProblem;
    }
    return object;
}

Json doctorLineJson(const DoctorLine& line) {
    Json check;
    check["status"] = verdictName(line.verdict);
    check["check"] = line.check;
    check["detail"] = line.detail;
    check["advice"] = line.advice;
    return check;
}

Json portJson(const PortTried& p) {
    Json port;
    port["port"] = p.port;
    port["name"] = portName(p.port);
    port["answered"] = p.answered;
    port["baud"] = p.baud;
    return port;
}

Json settingJson(const SettingSeen& s) {
    Json setting;
    setting["section"] = s.section;
    setting["key"] = s.key;
    setting["value"] = s.value;
    setting["source"] = s.source;
    setting["text"] = s.text;
    return setting;
}

Json fixJson(const ConfigFixSeen& fix) {
    Json object;
    object["config"] = fix.config;
    object["suggested"] = fix.suggested;
    Json changes = Json::array();
    for (const auto& [line, reason] : fix.changes) {
        changes.push_back({{"line", line}, {"reason", reason}});
    }
    object["changes"] = changes;
    object["diff"] = fix.diff;
    object["scan"] = fix.scan;
    object["write"] = fix.writeAsked;
    object["written"] = fix.written;
    object["backup"] = fix.backup;
    object["problem"] = fix.problem;
    return object;
}

}  // namespace vorn_host
