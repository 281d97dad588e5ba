#pragma once
// PackageHelper: the developers' SDK version tools in their least form. The running game never
// calls them.
//
// FetchLatestVersion(address): GET with "User-Agent: request"; on success the "tag_name" of the
//   JSON release description, otherwise "" with the engine error "Failed to fetch version: " and
//   the reason.
// DownloadThenUnZip(address, fileName, unzipPath): downloads into the temporary folder as
//   fileName + ".zip" and extracts the archive under the user data folder joined with unzipPath.
//   Refused, with an error and nothing written: a file name that is not a plain name, an
//   unzipPath that is absolute or climbs out of the data folder, and an archive with any entry
//   that would land outside its target. The temporary file is removed afterwards in every case.
//   A failed download logs " Failed to download zip file: " and the reason.
// Both follow only https addresses and http ones on a loopback host (for tests); anything else
//   fails before a request is made. A redirect of an https request may lead to https only.
// ParseXmlFileGetPackageVersion(path): (Android version, iOS version) from a dependencies file:
//   the "spec" attributes of /dependencies/androidPackages/androidPackage split on ':' (part 2
//   under part 1) and the "version" attributes of /dependencies/iosPods/iosPod under their
//   "name"; the first of each, or "" when none. A missing file gives two empty texts; text that
//   is not well-formed, or a key met twice, throws FormatError.
// DownloadThenImportPackage, DeleteFolderIfExists, DeleteFileIfExists, CreateFileWithContent and
//   CopyFile do nothing (the deletes answer false).
#include <string>
#include <utility>

#include "platform/async/Task.h"

namespace ServiceImplementation::Editor {

struct GitHubRelease {
    std::string tag_name;
};

struct PackageHelper {
    static Platform::Task<std::string> FetchLatestVersion(std::string apiEndpoint);
    static Platform::Task<> DownloadThenUnZip(std::string downloadUrl, std::string fileName,
                                              std::string unzipPath);
    static std::pair<std::string, std::string> ParseXmlFileGetPackageVersion(
        const std::string& path);

    static Platform::Task<> DownloadThenImportPackage(const std::string&, const std::string&);
    static bool DeleteFolderIfExists(const std::string&) { return false; }
    static bool DeleteFileIfExists(const std::string&) { return false; }
    static void CreateFileWithContent(const std::string&, const std::string&) {}
    static void CopyFile(const std::string&, const std::string&) {}
};

}  // namespace ServiceImplementation::Editor
