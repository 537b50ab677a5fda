// ConsentTypes — the statuses, choices and errors the consent service reports.
//
// The numeric values are fixed: callers may store or log them.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace consentsvc {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

/// What the player chose in a form; None until they chose.
enum class ConsentChoice { None = 0, Granted = 1, Denied = 2 };

enum class ConsentErrorCode {
    UpdateFailed = 1,     ///< the consent server did not answer
    FormUnavailable = 2,  ///< a form could not be loaded
    NoConsentInfo = 3,    ///< a form asked for before any successful information update
    FormShowing = 4,      ///< a form asked for while another is loading or on screen
    NotRequired = 5,      ///< the privacy options form where privacy options are not required
};

struct FormError {
    ConsentErrorCode code = ConsentErrorCode::UpdateFailed;
    std::string message;
};

/// The completion of an update or a form: no error, or what went wrong.
using ConsentCompletion = std::function<void(const std::optional<FormError>&)>;

}  // namespace consentsvc
