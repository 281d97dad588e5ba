#include "framework/Scripts/Utilities/Extension/ListExtension.h"

#include <random>

namespace Tovarin::Scripts::Utilities::Extension {

std::array<uint64_t, 2> NewRandomKey() {
    thread_local std::mt19937_64 engine = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return {engine(), engine()};
}

}  // namespace Tovarin::Scripts::Utilities::Extension
