#pragma once
// Declaring a class for the registry in one place, beside the class (in its .cpp):
//
//   namespace Game::Screens {
//   RP_REGISTRATION(GameUI, HomeScreenPresenter) {
//       registry.Add<HomeScreenPresenter>("HomeScreenPresenter",
//                                         "Game.Screens.HomeScreenPresenter")
//           .Meta(ScreenInfoAttribute("UIHomeScreen"));
//   }
//   // or, for a class that already has `static void Register(Platform::Registry&)`:
//   RP_REGISTER_CLASS(GameUI, HomeScreenPresenter)
//   }  // namespace Game::Screens
//
// The build collects every declaration of a library's sources into that library's ordered list
// (cmake: rp_declared_classes(<target> <List>), see cmake/Declarations.cmake), sorted by class
// name, and the module's registration function runs it in that fixed order:
//
//   RP_DECLARED_LIST(GameUI);          // at namespace scope
//   void RegisterGameUIClasses(Platform::Registry& registry) {
//       registry.SetModule("GameUI");
//       RP_RUN_DECLARED_LIST(GameUI, registry);
//   }
//
// Nothing runs from a static initialiser: the list is plain code generated from the sources, and
// it references every declaration, so the linker keeps each one. The list name must be the one the
// library's cmake call gives (the build fails otherwise), and a class name is declared once per
// list (a second one is a duplicate symbol at link time). Both names are plain identifiers; the
// declaration may sit in any namespace.
namespace Platform {
class Registry;
}

#define RP_DECLARATION_SYMBOL(List, Name) RpDeclare_##List##_##Name

// Opens the registration body of `Name` in list `List`; the body sees `registry`.
#define RP_REGISTRATION(List, Name) \
    extern "C" void RP_DECLARATION_SYMBOL(List, Name)(::Platform::Registry & registry)

// Declares a class whose static Register(Platform::Registry&) does the registration.
#define RP_REGISTER_CLASS(List, Name) \
    RP_REGISTRATION(List, Name) {     \
        Name::Register(registry);     \
    }

// The generated list of `List` (declare at namespace scope, then run it in the module's
// registration function).
#define RP_DECLARED_LIST(List) extern "C" void RpDeclaredList_##List(::Platform::Registry& registry)
#define RP_RUN_DECLARED_LIST(List, registry) RpDeclaredList_##List(registry)
