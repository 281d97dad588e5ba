#pragma once
// The class registry: our reflection. Every class the game must enumerate, inspect, create by
// name or convert to JSON is registered here with its short and full name, module, kind,
// base, interfaces, generic definition, fields and metadata records.
//
// Filling: only by explicit registration calls made in a fixed order by the program or a test
// (e.g. RegisterEngineClasses(Registry&)), never by static initialisers. SetModule(name)
// names the module of the classes added after it; modules keep the order of first use.
//
//   reg.SetModule("Engine");
//   reg.AddInterface<IUpdatable>("IUpdatable", "Platform.IUpdatable");
//   reg.Add<MyComp>("MyComp", "Game.MyComp")
//       .Base<Component>()
//       .Interface<IUpdatable>()
//       .Field("speed", &MyComp::speed)
//       .Meta(ViewKey{"MyView"});
//
// Errors: registering a C++ type or a full name twice -> DuplicateKeyError; Get<T>() of an
// unregistered type -> KeyNotFoundError; creating an abstract class, an interface or a class
// without a factory -> NotSupportedError; a cast to a class the object does not derive from ->
// InvalidCastError.
//
// Threads: register on the main thread before any worker starts; afterwards every read call
// is const and safe from any thread. Registry::Instance() is the one global registry; tests
// may build their own Registry objects.
//
// Objects: an ObjectRef points at an object of exactly the class it names (Ref() finds the
// run-time class of a polymorphic object). Casts between a class and its registered bases and
// interfaces go through the registered upcasts, so they are correct with multiple inheritance.
//
// The parts, for files that need only some: RegistryLookup.h (finding, creating and casting
// registered classes), RegistryBuilder.h (registering them), RegistryCodec.h (the JSON form of
// their fields).
#include "platform/core/RegistryBuilder.h"
#include "platform/core/RegistryCodec.h"
#include "platform/core/RegistryLookup.h"
