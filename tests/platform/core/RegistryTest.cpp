/*
 * Checks the class registry with a small family of made-up types. RegisterAnimals describes them
 * to a registry, and the fixture repeats that on a fresh one before each test, so classes added by
 * one test do not reach another. The tests then look up class records and use them to list
 * subclasses, read metadata, create objects and reach fields by name. Several expected lists
 * depend on the order and module of the calls in RegisterAnimals, so a change there can alter
 * results in more than one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace Platform {
namespace {

// A small class family with multiple inheritance: the interface parts sit at non-zero offsets,
// so a plain reinterpretation of the object pointer would be wrong.
struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};
struct IScored {
    virtual ~IScored() = default;
    virtual int Score() const = 0;
};
// Extends another interface, so a class that names only IRanked must still be found as an IScored.
struct IRanked : IScored {
    int rank = 0;
};
struct Animal {
    virtual ~Animal() = default;
    int legs = 4;
    std::string sound = "...";
};
// Lists INamed and IRanked but not IScored directly; the registry has to reach IScored through
// IRanked.
struct Dog : Animal, INamed, IRanked {
    std::string Name() const override { return "dog"; }
    // With the default 4 legs this gives 14. A badly adjusted object pointer would read legs from
    // the wrong place, so the number also checks the cast.
    int Score() const override { return 10 + legs; }
    bool goodBoy = true;
};
struct Puppy : Dog {
    float age = 0.5f;
};
// Has a name but no score, which makes it the negative case for casts to IScored.
struct Cat : Animal, INamed {
    std::string Name() const override { return "cat"; }
};
// The pure virtual Fly makes the class abstract in C++, and its registration does not repeat that
// with Abstract().
struct AbstractBird : Animal {
    virtual void Fly() = 0;
};
// Has no virtual functions, so its run-time class cannot be found from a base pointer.
struct Vec2 {
    float x = 0, y = 0;
};

template <class K, class V>
struct Table {
    std::vector<K> keys;
};
// An ordinary class over one closed Table. It has no generic definition of its own and is tied to
// Table only through its base.
struct LevelTable : Table<std::string, int> {};

struct TableName {
    std::string name;
};
struct KeyColumn {
    std::string column;
};
struct Nested {};

// SetModule applies to the registrations after it until the next call, so Dog lands in "Zoo" and
// Vec2 in "Math".
void RegisterAnimals(Registry& reg) {
    reg.SetModule("Zoo");
    reg.AddInterface<INamed>("INamed", "Zoo.INamed");
    reg.AddInterface<IScored>("IScored", "Zoo.IScored");
    // The link to IScored is declared here once; Dog and Puppy receive it through IRanked.
    reg.AddInterface<IRanked>("IRanked", "Zoo.IRanked")
        .Interface<IScored>()
        .Field("rank", &IRanked::rank);
    reg.Add<Animal>("Animal", "Zoo.Animal")
        .Field("legs", &Animal::legs)
        .Field("sound", &Animal::sound)
        .Meta(TableName{"Animals"});
    // Registered before its base's relatives on purpose: relations resolve lazily.
    reg.Add<Puppy>("Puppy", "Zoo.Puppy").Base<Dog>().Field("age", &Puppy::age);
    reg.Add<Dog>("Dog", "Zoo.Dog")
        .Base<Animal>()
        .Interface<INamed>()
        .Interface<IRanked>()
        .Field("goodBoy", &Dog::goodBoy)
        .Meta(KeyColumn{"DogId"});
    reg.Add<Cat>("Cat", "Zoo.Cat").Base<Animal>().Interface<INamed>();
    reg.Add<AbstractBird>("AbstractBird", "Zoo.AbstractBird").Base<Animal>();
    reg.SetModule("Math");
    // ValueType keeps Vec2 out of the concrete classes although it can still be created.
    reg.Add<Vec2>("Vec2", "Math.Vec2").ValueType().Field("x", &Vec2::x).Field("y", &Vec2::y);
    // A template without arguments is not a C++ type, so the definition is known by name only.
    // GenericOf below refers to it by the same full name.
    reg.AddGenericDefinition("Table`2", "Data.Table`2");
    // C++ would allow a Table object, so Abstract has to be stated. FieldMeta attaches to the
    // field named just before it, here "keys".
    reg.Add<Table<std::string, int>>("Table<string,int>", "Data.Table<string,int>")
        .GenericOf<std::string, int>("Data.Table`2")
        .Abstract()
        .Field("keys", &Table<std::string, int>::keys)
        .FieldMeta(Nested{});
    reg.Add<LevelTable>("LevelTable", "Data.LevelTable").Base<Table<std::string, int>>();
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAnimals(reg); }
    Registry reg;
};

// Keeps the order of the input, so comparing the result with a list checks the order as well as
// the members.
std::vector<std::string> ShortNames(const std::vector<const ClassInfo*>& infos) {
    std::vector<std::string> out;
    for (const ClassInfo* i : infos) out.push_back(i->ShortName());
    return out;
}

TEST_F(RegistryTest, ConcreteDerivedIsDeterministicAndSkipsNonConcrete) {
    using V = std::vector<std::string>;
    // Interfaces, abstract classes and value types never appear; a concrete base does.
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<Animal>()), (V{"Animal", "Cat", "Dog", "Puppy"}));
    // Registration order puts Puppy ahead of Dog because RegisterAnimals adds it first, while the
    // default order above sorts by short name.
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<Animal>(ClassOrder::Registration)),
              (V{"Animal", "Puppy", "Dog", "Cat"}));
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<INamed>()), (V{"Cat", "Dog", "Puppy"}));
    // Neither class names IScored itself: Dog gets it through IRanked, and Puppy through Dog.
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<IScored>()), (V{"Dog", "Puppy"}));
    // The class is abstract and nothing derives from it, so the list is empty rather than an
    // error.
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<AbstractBird>()), V{});
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<Vec2>()), V{});
    EXPECT_EQ(ShortNames(reg.ConcreteDerived<Table<std::string, int>>()), V{"LevelTable"});
}

TEST_F(RegistryTest, ConcreteDerivedSameModuleOnly) {
    // A second registry with the same classes plus Cow, which belongs to another module than its
    // base Animal.
    Registry local;
    RegisterAnimals(local);
    local.SetModule("Farm");
    struct Cow : Animal {};
    local.Add<Cow>("Cow", "Farm.Cow").Base<Animal>();
    EXPECT_EQ(ShortNames(local.ConcreteDerived<Animal>()),
              (std::vector<std::string>{"Animal", "Cat", "Cow", "Dog", "Puppy"}));
    // The true argument leaves only classes from Animal's own module, so Cow from "Farm" drops
    // out.
    EXPECT_EQ(ShortNames(local.ConcreteDerived<Animal>(ClassOrder::ByShortName, true)),
              (std::vector<std::string>{"Animal", "Cat", "Dog", "Puppy"}));
    EXPECT_EQ(local.Modules(), (std::vector<std::string>{"Zoo", "Math", "Farm"}));
}

TEST_F(RegistryTest, KindsNamesAndInterfaces) {
    const ClassInfo& dog = reg.Get<Dog>();
    EXPECT_EQ(dog.ShortName(), "Dog");
    EXPECT_EQ(dog.FullName(), "Zoo.Dog");
    EXPECT_EQ(dog.Module(), "Zoo");
    EXPECT_TRUE(dog.IsConcrete());
    // Compares addresses: a class has one record in a registry, and the base link points to that
    // very record.
    EXPECT_EQ(dog.Base(), &reg.Get<Animal>());
    EXPECT_FALSE(reg.Get<INamed>().IsConcrete());
    EXPECT_TRUE(reg.Get<AbstractBird>().IsAbstract());
    // Being creatable and being concrete are separate answers: Vec2 can be created, but as a value
    // type it is not concrete.
    EXPECT_FALSE(reg.Get<Vec2>().IsConcrete());
    EXPECT_TRUE(reg.Get<Vec2>().CanCreate());

    // Only what Dog's own registration names. IScored is absent here and appears in the full list
    // below.
    EXPECT_EQ(ShortNames(dog.DeclaredInterfaces()),
              (std::vector<std::string>{"INamed", "IRanked"}));
    // Inherited and extended interfaces are included, each once.
    EXPECT_EQ(ShortNames(reg.Get<Puppy>().Interfaces()),
              (std::vector<std::string>{"INamed", "IRanked", "IScored"}));
    EXPECT_TRUE(reg.Get<Puppy>().IsAssignableTo(reg.Get<IScored>()));
    EXPECT_FALSE(reg.Get<Cat>().IsAssignableTo(reg.Get<IScored>()));
    EXPECT_FALSE(reg.Get<Animal>().IsAssignableTo(reg.Get<Dog>()));

    // FindByName takes a short or a full name and returns null when nothing matches.
    EXPECT_EQ(reg.FindByName("Dog"), &dog);
    EXPECT_EQ(reg.FindByName("Zoo.Dog"), &dog);
    EXPECT_EQ(reg.FindByName("Wolf"), nullptr);
}

TEST_F(RegistryTest, DuplicateRegistrationIsRefused) {
    // The C++ type is already registered, so new names do not help. The next case is the reverse,
    // a new type under a taken full name.
    EXPECT_THROW(reg.Add<Dog>("Dog2", "Zoo.Dog2"), DuplicateKeyError);
    struct Other {};
    EXPECT_THROW(reg.Add<Other>("Dog", "Zoo.Dog"), DuplicateKeyError);
    // The refused Add must leave nothing behind, not even a record without a name.
    EXPECT_EQ(reg.Find<Other>(), nullptr);
    struct Two : Animal {};
    // The builder is kept so that a second Base call can be tried on the same class; a class has
    // at most one base.
    auto builder = reg.Add<Two>("Two", "Zoo.Two").Base<Animal>();
    EXPECT_THROW(builder.Base<Animal>(), InvalidOperationError);
    EXPECT_THROW(builder.Field("legs", &Two::legs).Field("legs", &Two::legs), DuplicateKeyError);
    // A short name may repeat; look-up by it is then ambiguous.
    struct Dog2 {};
    // Accepted because the full name differs from "Zoo.Dog".
    reg.Add<Dog2>("Dog", "Kennel.Dog");
    EXPECT_EQ(reg.FindByShortName("Dog").size(), 2u);
    // With two matches the look-up returns null instead of picking one of them.
    EXPECT_EQ(reg.FindByName("Dog"), nullptr);
    EXPECT_THROW(reg.Get<std::string>(), KeyNotFoundError);
}

TEST_F(RegistryTest, GenericDefinitions) {
    const ClassInfo* def = reg.FindByFullName("Data.Table`2");
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->IsGenericDefinition());
    const ClassInfo& table = reg.Get<Table<std::string, int>>();
    EXPECT_EQ(table.GenericDefinition(), def);
    EXPECT_EQ(table.GenericArguments(),
              (std::vector<std::type_index>{typeid(std::string), typeid(int)}));
    // Walks up the bases: LevelTable leads to Table<string,int>, whose definition is the one asked
    // for.
    EXPECT_TRUE(reg.Get<LevelTable>().IsSubclassOfRawGeneric(*def));
    // A class counts as a subclass of itself here, whether it is a closed type or a definition.
    EXPECT_TRUE(table.IsSubclassOfRawGeneric(table));
    EXPECT_TRUE(def->IsSubclassOfRawGeneric(*def));
    EXPECT_FALSE(reg.Get<Dog>().IsSubclassOfRawGeneric(*def));
    // The definition belongs to the closed Table and is not inherited, unlike the subclass answer
    // above.
    EXPECT_EQ(reg.Get<LevelTable>().GenericDefinition(), nullptr);
}

TEST_F(RegistryTest, MetadataLookupWithInheritance) {
    ASSERT_NE(reg.Get<Animal>().GetMeta<TableName>(), nullptr);
    EXPECT_EQ(reg.Get<Animal>().GetMeta<TableName>()->name, "Animals");
    // Found two levels up, from Puppy through Dog to Animal.
    EXPECT_EQ(reg.Get<Puppy>().GetMeta<TableName>()->name, "Animals");
    EXPECT_EQ(reg.Get<Puppy>().GetMeta<KeyColumn>()->column, "DogId");
    // Passing false looks at Puppy alone, which carries no metadata of its own.
    EXPECT_EQ(reg.Get<Puppy>().GetMeta<TableName>(false), nullptr);
    EXPECT_EQ(reg.Get<Cat>().GetMeta<KeyColumn>(), nullptr);
    // LevelTable registers no fields, so the look-up has to continue into its base.
    const FieldInfo* keys = reg.Get<LevelTable>().FindField("keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys->GetMeta<Nested>(), nullptr);
    EXPECT_EQ(reg.Get<Animal>().FindField("legs")->GetMeta<Nested>(), nullptr);
}

TEST_F(RegistryTest, FactoryCreatesThroughBasesAndInterfaces) {
    const ClassInfo& puppyInfo = reg.Get<Puppy>();
    auto named = reg.CreateShared<INamed>(puppyInfo);
    auto scored = reg.CreateShared<IScored>(puppyInfo);
    auto animal = reg.CreateShared<Animal>(puppyInfo);
    EXPECT_EQ(named->Name(), "dog");
    // Puppy inherits Score from Dog, so 10 plus 4 legs gives 14.
    EXPECT_EQ(scored->Score(), 14);
    EXPECT_EQ(animal->legs, 4);
    // The cast back succeeds only if a whole Puppy was built, not just a Dog or an interface part.
    EXPECT_NE(dynamic_cast<Puppy*>(scored.get()), nullptr);
    // The pointers differ (multiple inheritance) but name one object each.
    EXPECT_NE(static_cast<void*>(named.get()), static_cast<void*>(scored.get()));

    std::unique_ptr<IScored> unique = reg.CreateUnique<IScored>(reg.Get<Dog>());
    EXPECT_EQ(unique->Score(), 14);

    // Cat can be created but is no IScored, hence a cast error. The next two classes cannot be
    // created at all, hence NotSupportedError.
    EXPECT_THROW(reg.CreateShared<IScored>(reg.Get<Cat>()), InvalidCastError);
    EXPECT_THROW(reg.CreateShared<Animal>(reg.Get<AbstractBird>()), NotSupportedError);
    EXPECT_THROW(reg.CreateShared<INamed>(reg.Get<INamed>()), NotSupportedError);
    // Vec2 has no virtual destructor: only the exact class may be owned uniquely.
    EXPECT_NO_THROW(reg.CreateUnique<Vec2>(reg.Get<Vec2>()));
}

TEST_F(RegistryTest, FieldsInOrderAndAccessByName) {
    std::vector<std::string> names;
    // The most derived class comes first, then its bases, each in registration order: age from
    // Puppy, goodBoy from Dog, legs and sound from Animal.
    for (const FieldInfo* f : reg.Get<Puppy>().Fields()) names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"age", "goodBoy", "legs", "sound"}));

    Puppy puppy;
    IScored* asInterface = &puppy;
    // Ref finds the run-time class from an interface pointer.
    ObjectRef ref = reg.Ref(asInterface);
    EXPECT_EQ(ref.info, &reg.Get<Puppy>());
    // The value's type must match the field's exactly, so the text below is wrapped as a
    // std::string and the age as a float.
    reg.SetField(ref, "legs", std::any(3));
    reg.SetField(ref, "sound", std::any(std::string("yip")));
    reg.SetField(ref, "age", std::any(1.5f));
    EXPECT_EQ(puppy.legs, 3);
    EXPECT_EQ(puppy.sound, "yip");
    EXPECT_EQ(puppy.age, 1.5f);
    EXPECT_EQ(std::any_cast<int>(reg.GetField(ref, "legs")), 3);
    EXPECT_EQ((reg.GetFieldAs<std::string>(&puppy, "sound")), "yip");

    // 3.0 is a double and is not converted to int. The refused call leaves the earlier value 3 in
    // place.
    EXPECT_THROW(reg.SetField(ref, "legs", std::any(3.0)), InvalidCastError);
    EXPECT_EQ(puppy.legs, 3);
    EXPECT_THROW(reg.GetField(ref, "wings"), KeyNotFoundError);
    Cat cat;
    // The field checks the object's class before reading; a Cat has no goodBoy at that offset.
    EXPECT_THROW(reg.Get<Dog>().FindField("goodBoy")->Get(reg.Ref(&cat)), InvalidCastError);

    const FieldInfo* age = reg.Get<Puppy>().FindField("age");
    EXPECT_EQ(age->TypeName(), "float");
    EXPECT_EQ(age->Kind(), FieldKind::Value);
    EXPECT_EQ(&age->DeclaringClass(), &reg.Get<Puppy>());
    EXPECT_EQ(reg.Get<LevelTable>().FindField("keys")->TypeName(), "vector<string>");
}

// The source of the copy test. Its field names match those of Other, while the types differ where
// a copy has to be skipped.
struct Holder {
    int count = 0;
    float count2 = 0;
    std::string label;
    std::shared_ptr<Animal> pet;
    std::shared_ptr<Dog> dogPet;
    std::any handle;
};
struct Other {
    float count = 7;  // same name, other type: left unchanged
    int count2 = 5;   // same name, other type
    std::string label = "old";
    std::shared_ptr<Dog> pet;        // Animal does not fit a Dog field
    std::shared_ptr<Animal> dogPet;  // Dog fits an Animal field
    std::any handle;
};

TEST_F(RegistryTest, CopyFieldsByNameAndAcceptingType) {
    reg.Add<Holder>("Holder", "Zoo.Holder")
        .Field("count", &Holder::count)
        .Field("count2", &Holder::count2)
        .Field("label", &Holder::label)
        .Field("pet", &Holder::pet)
        .Field("dogPet", &Holder::dogPet)
        .Field("handle", &Holder::handle);
    reg.Add<Other>("Other", "Zoo.Other")
        .Field("count", &Other::count)
        .Field("count2", &Other::count2)
        .Field("label", &Other::label)
        .Field("pet", &Other::pet)
        .Field("dogPet", &Other::dogPet)
        .Field("handle", &Other::handle);
    Holder from;
    from.count = 3;
    from.count2 = 2.5f;
    from.label = "new";
    from.pet = std::make_shared<Cat>();
    from.dogPet = std::make_shared<Puppy>();
    from.handle = 42;
    Other to;
    reg.CopyFields(reg.Ref(&from), reg.Ref(&to));
    // Still the starting value of Other: an int is not converted to float, or this would be 3.
    EXPECT_EQ(to.count, 7.0f);
    EXPECT_EQ(to.count2, 5);
    EXPECT_EQ(to.label, "new");
    EXPECT_EQ(to.pet, nullptr);
    // Shallow: the very same object, seen through its Animal part.
    EXPECT_EQ(to.dogPet.get(), static_cast<Animal*>(from.dogPet.get()));
    // The cast to int works only if the content was copied as it is; an any wrapped inside another
    // any would make it throw.
    EXPECT_EQ(std::any_cast<int>(to.handle), 42);
}

}  // namespace
}  // namespace Platform
