/*
 * Maps an ErrorKind to its readable name and to the exception class thrown for it, so code that
 * holds only a kind can still raise an error that callers catch by type. The two switches are
 * independent, and a new kind needs a case in both.
 */
#include "platform/core/Errors.h"

namespace Platform {

// Returns string literals, so the pointer stays valid for the whole program and must not be freed.
const char* ToString(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::InvalidOperation:
            return "invalid operation";
        case ErrorKind::ArgumentMissing:
            return "argument missing";
        case ErrorKind::OutOfRange:
            return "out of range";
        case ErrorKind::DuplicateKey:
            return "duplicate key";
        case ErrorKind::InvalidCast:
            return "invalid cast";
        case ErrorKind::NotSupported:
            return "not supported";
        case ErrorKind::ArithmeticOverflow:
            return "arithmetic overflow";
        case ErrorKind::KeyNotFound:
            return "key not found";
        case ErrorKind::Format:
            return "format";
        case ErrorKind::Io:
            return "io";
        case ErrorKind::Canceled:
            return "canceled";
        case ErrorKind::NullReference:
            return "null reference";
    }
    // Reached only by a value outside the listed kinds, such as one cast from an integer.
    return "unknown";
}

// Never returns normally: each path ends in a throw.
void ThrowError(ErrorKind kind, const std::string& message) {
    switch (kind) {
        case ErrorKind::InvalidOperation:
            throw InvalidOperationError(message);
        case ErrorKind::ArgumentMissing:
            throw ArgumentMissingError(message);
        case ErrorKind::OutOfRange:
            throw OutOfRangeError(message);
        case ErrorKind::DuplicateKey:
            throw DuplicateKeyError(message);
        case ErrorKind::InvalidCast:
            throw InvalidCastError(message);
        case ErrorKind::NotSupported:
            throw NotSupportedError(message);
        case ErrorKind::ArithmeticOverflow:
            throw ArithmeticOverflowError(message);
        case ErrorKind::KeyNotFound:
            throw KeyNotFoundError(message);
        case ErrorKind::Format:
            throw FormatError(message);
        case ErrorKind::Io:
            throw IoError(message);
        case ErrorKind::Canceled:
            throw OperationCanceledError(message);
        case ErrorKind::NullReference:
            throw NullReferenceError(message);
    }
    // A kind with no case above still throws, as a plain Error that carries the kind.
    throw Error(kind, message);
}

}  // namespace Platform
