#pragma once
// Error kinds by role. A call that is documented to fail throws one of these with the
// documented message text; everything else is logged and the game goes on.
#include <stdexcept>
#include <string>

namespace Platform {

enum class ErrorKind {
    InvalidOperation,
    ArgumentMissing,
    OutOfRange,
    DuplicateKey,
    InvalidCast,
    NotSupported,
    ArithmeticOverflow,
    KeyNotFound,
    Format,
    Io,
    Canceled,
    NullReference,
};

const char* ToString(ErrorKind kind);

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind Kind() const { return kind_; }

private:
    ErrorKind kind_;
};

#define RP_DEFINE_ERROR(Name, KindValue)                                                    \
    class Name : public Error {                                                             \
    public:                                                                                 \
        explicit Name(const std::string& message) : Error(ErrorKind::KindValue, message) {} \
    };

RP_DEFINE_ERROR(InvalidOperationError, InvalidOperation)
RP_DEFINE_ERROR(ArgumentMissingError, ArgumentMissing)
RP_DEFINE_ERROR(OutOfRangeError, OutOfRange)
RP_DEFINE_ERROR(DuplicateKeyError, DuplicateKey)
RP_DEFINE_ERROR(InvalidCastError, InvalidCast)
RP_DEFINE_ERROR(NotSupportedError, NotSupported)
RP_DEFINE_ERROR(ArithmeticOverflowError, ArithmeticOverflow)
RP_DEFINE_ERROR(KeyNotFoundError, KeyNotFound)
// Malformed text (JSON, CSV cells, numbers).
RP_DEFINE_ERROR(FormatError, Format)
// File system and other I/O failures.
RP_DEFINE_ERROR(IoError, Io)
// A wait or task ended by its cancellation token or by its owner's destruction.
RP_DEFINE_ERROR(OperationCanceledError, Canceled)
// An absent object used where a present one is needed (asked to compare or clone itself).
RP_DEFINE_ERROR(NullReferenceError, NullReference)

#undef RP_DEFINE_ERROR

// Throws the error class of `kind` (FormatError for ErrorKind::Format, ...). Lets code that adds
// context to a caught Error rethrow it without losing its class.
[[noreturn]] void ThrowError(ErrorKind kind, const std::string& message);

}  // namespace Platform
