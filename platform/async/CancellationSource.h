#pragma once
// CancellationSource: the write side of cancellation. Copies share one state (like the tokens
// they hand out), so a source can be captured by value in callbacks.
//
// Cancel() is idempotent: the first call marks the state cancelled and runs the registered
// callbacks on the calling thread in registration order (a throwing callback is logged to the
// console and the others still run). Destroying a source does not cancel it.
// CreateLinked makes a source that is also cancelled when any of the given tokens is; its links
// are removed when the last copy of the linked source goes away.
#include <vector>

#include "platform/async/CancellationToken.h"

namespace Platform {

class CancellationSource {
public:
    CancellationSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() const;
    bool IsCancellationRequested() const;

    static CancellationSource CreateLinked(const std::vector<CancellationToken>& parents);

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Platform
