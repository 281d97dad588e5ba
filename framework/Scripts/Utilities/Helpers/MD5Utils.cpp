/*
 * Passes the file to Platform::Md5 and turns a std::exception into a console entry and an empty
 * result; other thrown types still reach the caller.
 */
#include "framework/Scripts/Utilities/Helpers/MD5Utils.h"

#include <exception>

#include "platform/core/Console.h"
#include "platform/net/Md5.h"

namespace Tovarin::Scripts::Utilities::Extension {

std::string MD5Utils::GetMD5HashFromFile(const std::string& fileName) {
    try {
        return Platform::Md5::FileHexUpper(fileName);
    } catch (const std::exception& e) {
        Platform::Console::Exception(e.what());
        return "";
    }
}

}  // namespace Tovarin::Scripts::Utilities::Extension
