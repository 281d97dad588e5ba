#include "platform/sdk/ConsentInformation.h"

#include <utility>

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
                                       bool scriptedAnswer)
    : network_(std::move(network)),
      scenario_(std::move(scenario)),
      scriptedAnswer_(scriptedAnswer) {
    network_->SetConsent(ToString(outcome_));
}

void ConsentInformation::SetOutcome(ConsentOutcome outcome) {
    outcome_ = outcome;
    network_->SetConsent(ToString(outcome_));
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, Done done) {
    parameters_ = parameters;
    network_->Post([this, done = std::move(done)] {
        if (!scenario_.updateError.empty()) {
            if (done) done(FormError{1, scenario_.updateError});
            return;
        }
        updated_ = true;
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

void ConsentInformation::Reset() {
    updated_ = false;
    formDone_ = nullptr;
    SetOutcome(ConsentOutcome::Unknown);
}

bool ConsentInformation::Answer(bool consent) {
    if (!formDone_) return false;
    auto done = std::move(formDone_);
    formDone_ = nullptr;
    SetOutcome(consent ? ConsentOutcome::Granted : ConsentOutcome::Denied);
    done(std::nullopt);
    return true;
}

}  // namespace Platform::Sdk::Consent
