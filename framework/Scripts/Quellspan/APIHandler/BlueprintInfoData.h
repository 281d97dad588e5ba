#pragma once
// BlueprintInfoData: the stored record of the last table set (version, MD5 hash, address),
// kept by the user-data store under "LD-BlueprintInfoData"; only the loading flow writes it.
#include <string>

#include "framework/Scripts/Models/ILocalData.h"

namespace Quellspan::APIHandler {

class BlueprintInfoData : public Tovarin::Scripts::Interfaces::ILocalData {
public:
    void Init() override {}
    std::string Version;
    std::string Hash;
    std::string Url;
};

}  // namespace Quellspan::APIHandler
