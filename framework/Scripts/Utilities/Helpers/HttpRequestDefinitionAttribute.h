#pragma once
// A class metadata record naming an HTTP route (registry .Meta(HttpRequestDefinitionAttribute
// {"/path"})). No class of the framework carries it.
#include <string>
#include <utility>

namespace Tovarin::Scripts::Utilities::Utils {

class HttpRequestDefinitionAttribute {
public:
    explicit HttpRequestDefinitionAttribute(std::string route) : route_(std::move(route)) {}
    const std::string& Route() const { return route_; }

private:
    std::string route_;
};

}  // namespace Tovarin::Scripts::Utilities::Utils
