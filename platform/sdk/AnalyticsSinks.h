#pragma once
// The stand-ins for the two outside analytics services: each records the calls its tracker makes
// as one JSON object per line, appended to a JSON-lines file (flushed per line, so a crash keeps
// every line written) and kept in an in-memory recorder for tests, which holds the recent lines
// only (RecentRecords.h), so a long session does not grow with it. No file is written when no
// path is given. A file that cannot be opened is reported once on the engine console; the
// recorder goes on.
//
// The sinks apply no name or value rules (the trackers do) and never see a secret: the
// attribution sink records only that a dev key was set. Absent values are JSON null.
//
// AnalyticsSink (the analytics service), one line per call:
//   {"call":"log_event","name":N}                                  no parameters
//   {"call":"log_event","name":N,"parameters":[{"name":P,"type":T,"value":V}, ...]}
//        T is "string", "integer" (64-bit) or "double"
//   {"call":"set_user_property","name":N,"value":TEXT}
//   {"call":"set_user_id","user_id":ID}
// AttributionSink (the install-attribution service):
//   {"call":"init","dev_key_set":BOOL,"app_id":ID}   {"call":"start"}
//   {"call":"set_customer_user_id","user_id":ID}
//   {"call":"set_additional_data","data":{K:TEXT|null, ...}}
//   {"call":"send_event","name":N,"values":{K:TEXT|null, ...}}
//   {"call":"log_ad_revenue","monetization_network":N,"mediation_network":CODE,
//    "currency":C,"revenue":R,"parameters":{K:TEXT|null, ...}}
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/OrderedMap.h"

namespace Platform::Sdk {

class JsonLinesSink {
public:
    explicit JsonLinesSink(std::filesystem::path file = {});
    virtual ~JsonLinesSink();
    JsonLinesSink(const JsonLinesSink&) = delete;
    JsonLinesSink& operator=(const JsonLinesSink&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // The recent lines written, oldest first (at least the last kRecentRecordsKept).
    const std::vector<Json>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }

protected:
    void Write(Json line);

private:
    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
    std::vector<Json> records_;
};

using AnalyticsParameterValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsParameterValue value;
};

class AnalyticsSink : public JsonLinesSink {
public:
    using JsonLinesSink::JsonLinesSink;

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetUserId(const std::string& userId);
};

using AttributionValues = OrderedMap<std::string, std::optional<std::string>>;

struct AttributionAdRevenue {
    std::string monetizationNetwork;
    int mediationNetwork = 0;
    std::string currencyIso4217Code;
    double eventRevenue = 0;
};

class AttributionSink : public JsonLinesSink {
public:
    using JsonLinesSink::JsonLinesSink;

    // The key itself is never recorded.
    void Initialize(const std::string& devKey, const std::string& appId);
    void Start();
    void SetCustomerUserId(const std::string& userId);
    void SetAdditionalData(const AttributionValues& data);
    void SendEvent(const std::string& name, const AttributionValues& values);
    void LogAdRevenue(const AttributionAdRevenue& revenue, const AttributionValues& parameters);

    bool IsInitialized() const { return initialized_; }
    bool IsStarted() const { return started_; }

private:
    bool initialized_ = false;
    bool started_ = false;
};

}  // namespace Platform::Sdk
