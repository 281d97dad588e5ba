#pragma once
// How a class tells the container what its constructor needs. There is no reflection of
// constructors in C++, so every class states it once, next to the constructor:
//
//   class ScoreService : public IScoreService, public IInitializable {
//   public:
//       using Inject = Platform::Deps<ILogService, Platform::Optional<IAudio>,
//                                     Platform::All<IScoreRule>, Platform::DiContainer>;
//       using Interfaces = Platform::Interfaces<IScoreService>;
//       ScoreService(std::shared_ptr<ILogService> log, std::shared_ptr<IAudio> audioOrNull,
//                    std::vector<std::shared_ptr<IScoreRule>> rules, Platform::DiContainer& c);
//   };
//
// Each entry of Deps becomes one constructor argument, resolved left to right:
//   T                               std::shared_ptr<T>; a missing binding is an error
//   Optional<T>                     std::shared_ptr<T>, null when T is not bound
//   All<T> or std::vector<std::shared_ptr<T>>   every binding of T, in binding order
//   DiContainer                     DiContainer&: the container that owns the binding
// A class without Inject is built with its default constructor. A derived class that does not
// declare Inject uses its base's list.
//
// Interfaces lists the contracts that BindInterfacesTo / BindInterfacesAndSelfTo bind besides
// the lifecycle hooks (IInitializable, ITickable, ILateTickable, IDisposableHook), which are found
// from the class's bases by themselves.
namespace Platform {

template <class... Ts>
struct Deps {};

template <class... Ts>
struct Interfaces {};

template <class T>
struct Optional {};

template <class T>
struct All {};

}  // namespace Platform
