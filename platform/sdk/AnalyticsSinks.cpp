/*
 * Turns each analytics or attribution call into one JSON object and passes it to
 * JsonLinesSink::Write, the single path to both the file and the in-memory records. The file is
 * opened on the first write, not at construction, and given up for good after a failure, while the
 * records go on. The sinks check no order of calls: they record what arrives as it arrives.
 */
#include "platform/sdk/AnalyticsSinks.h"

#include <system_error>

#include "platform/core/Console.h"
#include "platform/core/RecentRecords.h"

namespace Platform::Sdk {

namespace {
// Starts from an explicit object so that an empty map is written as {} and not as null. A key
// without a value stays in the output with null, which keeps it distinct from a key that holds
// empty text.
Json ToJson(const AttributionValues& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        if (value) {
            object[key] = *value;
        } else {
            object[key] = nullptr;
        }
    }
    return object;
}
}  // namespace

JsonLinesSink::JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesSink::~JsonLinesSink() = default;

void JsonLinesSink::Write(Json line) {
    // An empty path means memory only. Once failed_ is set the file is never tried again, so the
    // error below is reported at most once per sink.
    if (!file_.empty() && !failed_) {
        if (!out_.is_open()) {
            std::error_code ec;
            // The error code keeps a failed directory creation from throwing; the failure then
            // shows up as a stream that did not open.
            if (file_.has_parent_path())
                std::filesystem::create_directories(file_.parent_path(), ec);
            // Append keeps the lines of earlier runs, and binary keeps '\n' a single byte on every
            // platform.
            out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
        }
        if (out_) {
            out_ << line.dump() << '\n';
            out_.flush();
        }
        // Tested after the flush, so this one check catches a failed open as well as a failed
        // write.
        if (!out_) {
            failed_ = true;
            Console::Error("Cannot write the analytics file " + file_.string() +
                           "; its events stay in memory only");
        }
    }
    // Must come last, since the line is moved away here and dump() above still needs it. It runs
    // whatever became of the file.
    AppendRecent(records_, std::move(line));
}

void AnalyticsSink::LogEvent(const std::string& name) {
    Write(Json{{"call", "log_event"}, {"name", name}});
}

// An empty list still writes "parameters":[], unlike the overload without parameters, which leaves
// the key out.
void AnalyticsSink::LogEvent(const std::string& name,
                             const std::vector<AnalyticsParameter>& parameters) {
    Json list = Json::array();
    for (const auto& p : parameters) {
        Json entry{{"name", p.name}};
        // The type is written beside the value because JSON has one number type: an integer 3
        // gives "type":"integer","value":3. A new alternative in AnalyticsParameterValue needs a
        // branch here, as the last one assumes double.
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            entry["type"] = "string";
            entry["value"] = *text;
        } else if (const auto* integer = std::get_if<std::int64_t>(&p.value)) {
            entry["type"] = "integer";
            entry["value"] = *integer;
        } else {
            entry["type"] = "double";
            entry["value"] = std::get<double>(p.value);
        }
        list.push_back(std::move(entry));
    }
    Write(Json{{"call", "log_event"}, {"name", name}, {"parameters", std::move(list)}});
}

void AnalyticsSink::SetUserProperty(const std::string& name, const std::string& value) {
    Write(Json{{"call", "set_user_property"}, {"name", name}, {"value", value}});
}

void AnalyticsSink::SetUserId(const std::string& userId) {
    Write(Json{{"call", "set_user_id"}, {"user_id", userId}});
}

// The flag records that the call was made, even if the line never reaches the file.
void AttributionSink::Initialize(const std::string& devKey, const std::string& appId) {
    initialized_ = true;
    Write(Json{{"call", "init"}, {"dev_key_set", !devKey.empty()}, {"app_id", appId}});
}

void AttributionSink::Start() {
    started_ = true;
    Write(Json{{"call", "start"}});
}

void AttributionSink::SetCustomerUserId(const std::string& userId) {
    Write(Json{{"call", "set_customer_user_id"}, {"user_id", userId}});
}

void AttributionSink::SetAdditionalData(const AttributionValues& data) {
    Write(Json{{"call", "set_additional_data"}, {"data", ToJson(data)}});
}

void AttributionSink::SendEvent(const std::string& name, const AttributionValues& values) {
    Write(Json{{"call", "send_event"}, {"name", name}, {"values", ToJson(values)}});
}

void AttributionSink::LogAdRevenue(const AttributionAdRevenue& revenue,
                                   const AttributionValues& parameters) {
    Write(Json{{"call", "log_ad_revenue"},
               {"monetization_network", revenue.monetizationNetwork},
               {"mediation_network", revenue.mediationNetwork},
               {"currency", revenue.currencyIso4217Code},
               {"revenue", revenue.eventRevenue},
               {"parameters", ToJson(parameters)}});
}

}  // namespace Platform::Sdk
