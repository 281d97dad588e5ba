#pragma once
// How the container learns what a constructor needs.
//
// Usually from the constructor itself: without a fitting Inject list, the container calls the
// class's widest constructor whose parameters are all of these kinds, resolved left to right:
//   std::shared_ptr<T>                  Resolve<T>(); a missing binding is an error
//   std::vector<std::shared_ptr<T>>     ResolveAll<T>(), in binding order
//   DiContainer&                        the container that owns the binding
// so a service or presenter declares nothing beyond its constructor:
//
//   class ScorePresenter : public BaseScreenPresenter<ScoreView> {
//   public:
//       ScorePresenter(std::shared_ptr<SignalBus> bus, std::shared_ptr<ILogService> log);
//   };
//
// Aggregates are never filled this way, and a class with no such constructor is made with its
// default constructor. (Components made by the container resolve read arguments in the
// compiler's order; keep their constructors free of order-dependent side effects.)
//
// An explicit list is needed only for what a constructor's types cannot say, an optional
// dependency (Optional<T>: null when T is not bound); a list the constructor takes wins over the
// reading above:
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
// A derived class that does not declare Inject uses its base's list when its constructor takes
// it, and else its constructor as read above.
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
