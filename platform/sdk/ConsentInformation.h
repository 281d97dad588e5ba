#pragma once
// ConsentInformation: the stand-in for the ad network's consent SDK. Two calls, each answering
// on a later frame (through the network's Post): update the consent information with request
// parameters, and load and show the consent form when one is required. What happens is set by
// a scenario: the update's error, whether a form is required, the form's error and the user's
// answer. Headless, the scripted answer is given as soon as the form would show; in a window the
// form stays up (ConsentFormView draws it over the current screen) until one of its two buttons
// is tapped (Answer). The outcome is handed to the ad network, which records it on every later
// request.
//
// Given an answer file, the user's answer is kept there as a real consent service keeps it
// ({"answer": "granted"} or "denied"): a later launch starts with it and shows no form. A file
// that cannot be read is reported on the engine console and counts as no answer; Reset removes
// it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdNetwork.h"

namespace Platform::Sdk::Consent {

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

struct ConsentScenario {
    std::string updateError;  // not empty: the update answers with this error
    bool formRequired = true;
    std::string formError;  // not empty: the form fails to load with this error
    bool answer = true;     // headless: the user consents
};

// "unknown" until answered; then "not_required", "granted" or "denied".
enum class ConsentOutcome { Unknown, NotRequired, Granted, Denied };
const char* ToString(ConsentOutcome outcome);

class ConsentInformation {
public:
    using Done = std::function<void(const std::optional<FormError>&)>;

    ConsentInformation(std::shared_ptr<AdNetwork> network, ConsentScenario scenario = {},
                       bool scriptedAnswer = true, std::filesystem::path answerFile = {});

    void Update(const ConsentRequestParameters& parameters, Done done);
    void LoadAndShowConsentFormIfRequired(Done done);

    // The form's buttons (in a window); false when no form is up.
    bool Answer(bool consent);
    // Forgets the answer, as a user resetting the choice does; the next update asks again.
    void Reset();
    void SetScriptedAnswer(bool scripted) { scriptedAnswer_ = scripted; }

    ConsentScenario& Scenario() { return scenario_; }
    bool IsFormShowing() const { return formDone_ != nullptr; }
    ConsentOutcome Outcome() const { return outcome_; }
    const std::optional<ConsentRequestParameters>& LastParameters() const { return parameters_; }
    int FormsShown() const { return formsShown_; }

private:
    void SetOutcome(ConsentOutcome outcome);
    void LoadAnswer();
    void SaveAnswer() const;

    std::shared_ptr<AdNetwork> network_;
    ConsentScenario scenario_;
    bool scriptedAnswer_;
    std::filesystem::path answerFile_;
    bool updated_ = false;
    std::optional<ConsentRequestParameters> parameters_;
    Done formDone_;
    ConsentOutcome outcome_ = ConsentOutcome::Unknown;
    int formsShown_ = 0;
};

}  // namespace Platform::Sdk::Consent
