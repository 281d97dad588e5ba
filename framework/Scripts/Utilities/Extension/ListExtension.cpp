/*
 * Supplies the shuffles' sort keys from an installed source or, by default, a per-thread
 * generator; the atomic flag keeps the default path off the mutex.
 */
#include "framework/Scripts/Utilities/Extension/ListExtension.h"

#include <atomic>
#include <mutex>
#include <random>

namespace Tovarin::Scripts::Utilities::Extension {

namespace {

std::mutex gKeySourceLock;
std::function<RandomKey()> gKeySource;
std::atomic<bool> gHasKeySource{false};

}  // namespace

RandomKey NewRandomKey() {
    if (gHasKeySource.load(std::memory_order_acquire)) {
        std::function<RandomKey()> source;
        {
            // Only the copy is made under the lock, so the source can itself call
            // SetRandomKeySource without deadlock.
            std::lock_guard<std::mutex> guard(gKeySourceLock);
            source = gKeySource;
        }
        // Empty if the source was cleared after the flag was read; the generator then serves.
        if (source) return source();
    }
    thread_local std::mt19937_64 engine = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return {engine(), engine()};
}

void SetRandomKeySource(std::function<RandomKey()> source) {
    std::lock_guard<std::mutex> guard(gKeySourceLock);
    // Must precede the move, which leaves `source` unspecified.
    gHasKeySource.store(static_cast<bool>(source), std::memory_order_release);
    gKeySource = std::move(source);
}

}  // namespace Tovarin::Scripts::Utilities::Extension
