/*
 * Runs a scripted consent flow against the ad network: an update has to succeed first, then the
 * form step either finishes at once or parks its callback until an answer arrives. Both steps are
 * posted through the network, so their callbacks run from its queue and not inside the caller.
 * SetOutcome keeps the outcome here and the network's copy in step, and a granted or denied answer
 * also goes to the answer file, which the constructor reads back.
 */
#include "platform/sdk/ConsentInformation.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/Console.h"
#include "platform/core/Json.h"

namespace Platform::Sdk::Consent {

const char* ToString(ConsentOutcome outcome) {
    switch (outcome) {
        case ConsentOutcome::Unknown:
            return "unknown";
        case ConsentOutcome::NotRequired:
            return "not_required";
        case ConsentOutcome::Granted:
            return "granted";
        case ConsentOutcome::Denied:
            return "denied";
    }
    return "unknown";
}

ConsentInformation::ConsentInformation(std::shared_ptr<AdNetwork> network, ConsentScenario scenario,
                                       bool scriptedAnswer, std::filesystem::path answerFile)
    : network_(std::move(network)),
      scenario_(std::move(scenario)),
      scriptedAnswer_(scriptedAnswer),
      answerFile_(std::move(answerFile)) {
    // LoadAnswer sets outcome_ directly, so the network is told once, after the file has been
    // read.
    LoadAnswer();
    network_->SetConsent(ToString(outcome_));
}

void ConsentInformation::SetOutcome(ConsentOutcome outcome) {
    outcome_ = outcome;
    network_->SetConsent(ToString(outcome_));
}

void ConsentInformation::LoadAnswer() {
    std::error_code ec;
    // The error_code overload keeps exists from throwing. A missing file is the normal first
    // launch, so it gets no console message.
    if (answerFile_.empty() || !std::filesystem::exists(answerFile_, ec)) return;
    std::ifstream in(answerFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value, which is not an object, so a
    // broken file ends in the error branch below.
    const Json doc = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    const Json* answer = doc.is_object() && doc.contains("answer") ? &doc["answer"] : nullptr;
    if (answer && *answer == ToString(ConsentOutcome::Granted)) {
        outcome_ = ConsentOutcome::Granted;
    } else if (answer && *answer == ToString(ConsentOutcome::Denied)) {
        outcome_ = ConsentOutcome::Denied;
    } else {
        Platform::Console::Error(
            "Consent: the saved answer in " + answerFile_.string() +
            " is not {\"answer\": \"granted\" or \"denied\"}: the form asks again");
    }
}

void ConsentInformation::SaveAnswer() const {
    if (answerFile_.empty()) return;
    std::error_code ec;
    // Unknown and NotRequired are not user answers, so they delete the file. Reset relies on this:
    // it sets Unknown before saving.
    if (outcome_ != ConsentOutcome::Granted && outcome_ != ConsentOutcome::Denied) {
        std::filesystem::remove(answerFile_, ec);
        return;
    }
    // Written aside and moved over, so a crash leaves the old answer or the new one.
    if (answerFile_.has_parent_path())
        std::filesystem::create_directories(answerFile_.parent_path(), ec);
    std::filesystem::path aside = answerFile_;
    aside += ".new";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << Json{{"answer", ToString(outcome_)}}.dump() << '\n';
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    // ec may already hold a failed create_directories or a failed write; either one skips the
    // rename and leaves the old file alone.
    if (!ec) std::filesystem::rename(aside, answerFile_, ec);
    if (ec) {
        std::filesystem::remove(aside, ec);
        Platform::Console::Error("Consent: the answer could not be kept in " +
                                 answerFile_.string() + ": the next launch asks again");
    }
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, Done done) {
    parameters_ = parameters;
    network_->Post([this, done = std::move(done)] {
        // The scenario is read when the task runs, so changes made through Scenario() after the
        // call still count.
        if (!scenario_.updateError.empty()) {
            if (done) done(FormError{1, scenario_.updateError});
            return;
        }
        updated_ = true;
        // Only the outcome in memory and the network's copy change; the answer file keeps what it
        // had.
        if (!scenario_.formRequired) SetOutcome(ConsentOutcome::NotRequired);
        if (done) done(std::nullopt);
    });
}

void ConsentInformation::LoadAndShowConsentFormIfRequired(Done done) {
    network_->Post([this, done = std::move(done)]() mutable {
        if (!updated_) {
            if (done) done(FormError{2, "the consent information is not updated"});
            return;
        }
        // An answer loaded from the file counts here: with "granted" saved, done gets no error and
        // formsShown_ stays as it was.
        if (!scenario_.formRequired || outcome_ != ConsentOutcome::Unknown) {
            if (done) done(std::nullopt);
            return;
        }
        if (!scenario_.formError.empty()) {
            if (done) done(FormError{3, scenario_.formError});
            return;
        }
        ++formsShown_;
        formDone_ = std::move(done);
        if (scriptedAnswer_) Answer(scenario_.answer);
    });
}

// Drops a waiting form callback without calling it. With updated_ false again, the form step
// answers error 2 until an update succeeds.
void ConsentInformation::Reset() {
    updated_ = false;
    formDone_ = nullptr;
    SetOutcome(ConsentOutcome::Unknown);
    SaveAnswer();
}

bool ConsentInformation::Answer(bool consent) {
    if (!formDone_) return false;
    // The callback is taken out before it runs, so a second answer returns false and done sees the
    // outcome already set and saved.
    auto done = std::move(formDone_);
    formDone_ = nullptr;
    SetOutcome(consent ? ConsentOutcome::Granted : ConsentOutcome::Denied);
    SaveAnswer();
    done(std::nullopt);
    return true;
}

}  // namespace Platform::Sdk::Consent
