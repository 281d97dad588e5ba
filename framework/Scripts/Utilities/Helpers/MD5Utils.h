#pragma once
// MD5Utils: the MD5 digest of a whole file as 32 upper-case hexadecimal digits. Any failure
// (missing or unreadable file) is written to the engine console at exception level and gives
// the empty text; the caller treats "" as "no hash".
#include <string>

namespace Tovarin::Scripts::Utilities::Extension {

struct MD5Utils {
    static std::string GetMD5HashFromFile(const std::string& fileName);
};

}  // namespace Tovarin::Scripts::Utilities::Extension
