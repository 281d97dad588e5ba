#include "platform/core/Errors.h"

namespace Platform {

const char* ToString(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::InvalidOperation: return "invalid operation";
        case ErrorKind::ArgumentMissing: return "argument missing";
        case ErrorKind::OutOfRange: return "out of range";
        case ErrorKind::DuplicateKey: return "duplicate key";
        case ErrorKind::InvalidCast: return "invalid cast";
        case ErrorKind::NotSupported: return "not supported";
        case ErrorKind::ArithmeticOverflow: return "arithmetic overflow";
        case ErrorKind::KeyNotFound: return "key not found";
        case ErrorKind::Format: return "format";
        case ErrorKind::Io: return "io";
        case ErrorKind::Canceled: return "canceled";
    }
    return "unknown";
}

}  // namespace Platform
