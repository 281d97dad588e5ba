#pragma once
// Installer: a unit of bindings. DiContainer::Install(installer) calls InstallBindings with the
// container; override either form. The no-argument form reaches the container through
// Container(), which is valid only while the installer runs. Installers may install other
// installers; everything they bind belongs to the container they were installed into.
namespace Platform {

class DiContainer;

class Installer {
public:
    virtual ~Installer() = default;

    // Default: keeps the container for Container() and calls InstallBindings().
    virtual void InstallBindings(DiContainer& container);
    virtual void InstallBindings() {}

protected:
    // InvalidOperationError outside InstallBindings.
    DiContainer& Container() const;

private:
    friend class DiContainer;
    DiContainer* container_ = nullptr;
};

}  // namespace Platform
