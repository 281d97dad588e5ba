/*
 * Drives a feature state machine through its transitions and checks the exact order of exits,
 * signals, enters, model hand-overs and log lines. The states and the bus listeners write into one
 * shared journal, so a single vector shows how their calls interleave. The fixture wires the bus,
 * log, three states and the machine through a container, and a test usually makes a first
 * transition, clears the journal and then checks the next one. Tests that need special states
 * build a second machine by hand on the same bus and log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "RecordingLog.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "features/Vesperin/Scripts/StateMachine/FeatureStateMachine.h"
#include "platform/core/Errors.h"
#include "platform/di/DiContainer.h"

namespace {

using namespace Vesperin::Scripts::StateMachine;
using namespace Vesperin::Scripts::Signals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Points at the running fixture's journal and is null outside it. States are built by the
// container or by hand without a reference to the test, so a global is how they reach it. In a
// plain TEST the pointer stays null and Note drops the text.
std::vector<std::string>* gJournal = nullptr;

void Note(const std::string& what) {
    if (gJournal) gJournal->push_back(what);
}

class LoadState : public IFeatureGameState {
public:
    void Enter() override { Note("enter Load"); }
    void Exit() override { Note("exit Load"); }
};

// Bound in the container only as IFeatureGameState, so its ticks have to come through the machine
// that holds it as current.
class PlayState : public IFeatureGameState, public Platform::ITickable {
public:
    void Enter() override { Note("enter Play"); }
    void Exit() override { Note("exit Play"); }
    void Tick() override { ++ticks; }
    int ticks = 0;
};

// Takes a model of the general kind and one of its own.
class WinState : public IFeatureGameStateWithModel<std::any>,
                 public IFeatureGameStateWithModel<int> {
public:
    void Enter() override { Note("enter Win"); }
    void Exit() override { Note("exit Win"); }
    // The two overloads journal different text and fill different fields, so a test can tell which
    // interface the machine picked. A string inside std::any gives "model any", while a typed 7
    // gives "model 7".
    void SetModel(std::any m) override {
        Note("model any");
        anyModel = std::move(m);
    }
    void SetModel(int m) override {
        Note("model " + std::to_string(m));
        intModel = m;
    }
    std::any anyModel;
    int intModel = 0;
};

// Gives the container and the tests a concrete class to build, and adds no behaviour, so what is
// tested is the base class.
class GameStateMachine : public FeatureStateMachine {
public:
    GameStateMachine(std::vector<std::shared_ptr<IFeatureGameState>> states, LogServicePtr log,
                     std::shared_ptr<Platform::SignalBus> bus)
        : FeatureStateMachine(std::move(states), std::move(log), std::move(bus)) {}
};

class FeatureStateMachineTest : public ::testing::Test {
protected:
    // Order matters here: signals are declared before they are subscribed to, and the bindings are
    // complete before Start(). The listeners read machine when they fire, not when they are
    // subscribed, so no transition may run before the last line has set it.
    FeatureStateMachineTest() {
        gJournal = &journal;
        bus = std::make_shared<Platform::SignalBus>();
        bus->DeclareSignal<FeatureManuallyChangeStateSignal>();
        bus->DeclareSignal<FeatureOnStateEnterSignal>();
        bus->DeclareSignal<FeatureOnStateExitSignal>();
        // Compares the machine's current state with the one named in the signal at the moment of
        // firing. "it" here means the switch has already happened; for the exit signal below it
        // means the switch has not happened yet.
        bus->Subscribe<FeatureOnStateEnterSignal>([this](const FeatureOnStateEnterSignal& s) {
            Note(std::string("signal enter, current is ") +
                 (machine->CurrentFeatureGameState() == s.FeatureGameState() ? "it" : "other"));
        });
        bus->Subscribe<FeatureOnStateExitSignal>([this](const FeatureOnStateExitSignal& s) {
            Note(std::string("signal exit, current is ") +
                 (machine->CurrentFeatureGameState() == s.FeatureGameState() ? "it" : "other"));
        });
        log = std::make_shared<FeatureTest::RecordingLog>();
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<Tovarin::Scripts::Utilities::LogService::ILogService>().FromInstance(log);
        container.Bind<IFeatureGameState, LoadState>().AsSingle();
        container.Bind<IFeatureGameState, PlayState>().AsSingle();
        container.Bind<IFeatureGameState, WinState>().AsSingle();
        container.BindInterfacesAndSelfTo<GameStateMachine>().AsSingle();
        container.Start();
        machine = container.Resolve<GameStateMachine>();
    }
    // The body runs before the members are destroyed, so a Note made during their teardown finds
    // null instead of a dying journal.
    ~FeatureStateMachineTest() override { gJournal = nullptr; }

    template <class T>
    std::shared_ptr<T> State() {
        // Returns the very instance the machine uses, so tests can compare pointers and read its
        // fields. A class that is not registered makes at() throw.
        return std::dynamic_pointer_cast<T>(machine->TypeToState.at(typeid(T)));
    }

    std::vector<std::string> journal;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<FeatureTest::RecordingLog> log;
    Platform::DiContainer container;
    std::shared_ptr<GameStateMachine> machine;
};

TEST_F(FeatureStateMachineTest, FirstChangeOnlyEntersThenChangesExitBeforeEntering) {
    EXPECT_EQ(machine->CurrentFeatureGameState(), nullptr);
    machine->TransitionTo<LoadState>();
    // With no old state there is nothing to exit, so neither an exit line nor an exit signal
    // appears.
    EXPECT_THAT(journal, ElementsAre("signal enter, current is it", "enter Load"));
    EXPECT_THAT(log->Texts(), ElementsAre("Enter LoadState State!!!"));

    journal.clear();
    machine->TransitionTo<PlayState>();
    // Exit listeners run while the old state is still current, enter listeners before Enter().
    EXPECT_THAT(journal, ElementsAre("exit Load", "signal exit, current is it",
                                     "signal enter, current is it", "enter Play"));
    // The log is not cleared between the two changes, so its first line still belongs to the first
    // one.
    EXPECT_THAT(log->Texts(), ElementsAre("Enter LoadState State!!!", "Exit LoadState State!!!",
                                          "Enter PlayState State!!!"));
    EXPECT_EQ(machine->CurrentFeatureGameState(), State<PlayState>());
    for (auto& line : log->lines) EXPECT_EQ(line.kind, "log");
}

TEST_F(FeatureStateMachineTest, ChangeToTheCurrentStateExitsAndEntersIt) {
    machine->TransitionTo<LoadState>();
    journal.clear();
    machine->TransitionTo<LoadState>();
    // Asking for the current state is not skipped as a no-op: the same object goes through a full
    // exit and enter.
    EXPECT_THAT(journal, ElementsAre("exit Load", "signal exit, current is it",
                                     "signal enter, current is it", "enter Load"));
    EXPECT_THAT(log->Texts(), ElementsAre("Enter LoadState State!!!", "Exit LoadState State!!!",
                                          "Enter LoadState State!!!"));
}

TEST_F(FeatureStateMachineTest, UnboundClassesAndUnfitModelsAreDroppedSilently) {
    struct Unbound : IFeatureGameState {
        void Enter() override {}
        void Exit() override {}
    };
    // A real current state is set first, so the last check can tell a dropped request from a
    // machine that lost its state.
    machine->TransitionTo<LoadState>();
    journal.clear();
    log->lines.clear();

    machine->TransitionTo<Unbound>();
    machine->TransitionTo(Platform::TypeId{});
    // A model for a state that takes none, by call and by request.
    machine->TransitionTo(Platform::TypeIdOf<PlayState>(), std::any(3));
    // PlayState is registered but has no model interface. The whole request is dropped, rather
    // than run as a change without the model.
    bus->Fire(FeatureManuallyChangeStateSignal{Platform::TypeIdOf<PlayState>(), std::any(3)});
    bus->Fire(FeatureManuallyChangeStateSignal{Platform::TypeIdOf<Unbound>(), {}});

    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(log->lines, IsEmpty());
    EXPECT_EQ(machine->CurrentFeatureGameState(), State<LoadState>());
}

TEST_F(FeatureStateMachineTest, RequestSignalHandsTheModelOverBeforeTheOldStateExits) {
    machine->TransitionTo<PlayState>();
    journal.clear();

    bus->Fire(FeatureManuallyChangeStateSignal{Platform::TypeIdOf<WinState>(),
                                               std::any(std::string("snapshot"))});
    // "model any" comes before "exit Play": the new state holds its data while the old one is
    // still current, so Enter() can rely on it.
    EXPECT_THAT(journal, ElementsAre("model any", "exit Play", "signal exit, current is it",
                                     "signal enter, current is it", "enter Win"));
    EXPECT_EQ(std::any_cast<std::string>(State<WinState>()->anyModel), "snapshot");

    // Without a model the request is a plain change.
    journal.clear();
    // The empty braces make an empty std::any, which counts as no model. A filled one would have
    // the request dropped, since LoadState takes none.
    bus->Fire(FeatureManuallyChangeStateSignal{Platform::TypeIdOf<LoadState>(), {}});
    EXPECT_THAT(journal, ElementsAre("exit Win", "signal exit, current is it",
                                     "signal enter, current is it", "enter Load"));
}

TEST_F(FeatureStateMachineTest, TypedModelTransitionSetsTheModelThenChanges) {
    machine->TransitionTo<LoadState>();
    journal.clear();
    // The second template argument selects the int interface, hence "model 7" and not "model any".
    machine->TransitionTo<WinState, int>(7);
    EXPECT_THAT(journal, ElementsAre("model 7", "exit Load", "signal exit, current is it",
                                     "signal enter, current is it", "enter Win"));
    EXPECT_EQ(State<WinState>()->intModel, 7);
}

TEST_F(FeatureStateMachineTest, TickReachesOnlyACurrentTickingState) {
    container.Tick();  // no current state
    machine->TransitionTo<LoadState>();
    container.Tick();  // current state does not tick
    machine->TransitionTo<PlayState>();
    container.Tick();
    container.Tick();
    // Four container ticks ran, but only the last two while PlayState was current.
    EXPECT_EQ(State<PlayState>()->ticks, 2);
}

TEST_F(FeatureStateMachineTest, ChangeAskedForInsideEnterRunsToItsEndAndStays) {
    class Hop : public IFeatureGameState {
    public:
        explicit Hop(Platform::SignalBus* b) : bus(b) {}
        void Enter() override {
            Note("enter Hop");
            // The bus calls its listeners before Fire returns, so the change to LoadState runs
            // completely inside this Enter().
            bus->Fire(FeatureManuallyChangeStateSignal{Platform::TypeIdOf<LoadState>(), {}});
            Note("Hop enter returns");
        }
        void Exit() override { Note("exit Hop"); }
        Platform::SignalBus* bus;
    };
    // Both machines share the bus and the journal, so the request adds lines from the fixture's
    // machine as well. That is why the checks below compare positions instead of the whole
    // journal.
    GameStateMachine nested({std::make_shared<Hop>(bus.get()), std::make_shared<LoadState>()}, log,
                            bus);
    // This machine is built outside the container, so the call is made by hand, before Hop fires
    // its request.
    nested.Initialize();
    journal.clear();
    nested.TransitionTo<Hop>();
    // The fixture's machine hears the request too; only the nested one has Hop current.
    const IFeatureGameState& current = *nested.CurrentFeatureGameState();
    // Compared by class, because this machine owns a LoadState other than the one
    // State<LoadState>() returns. It also shows that the outer transition does not put Hop back
    // once its Enter() returns.
    EXPECT_EQ(typeid(current), typeid(LoadState));
    auto hop = std::find(journal.begin(), journal.end(), "enter Hop");
    auto exitHop = std::find(journal.begin(), journal.end(), "exit Hop");
    auto returns = std::find(journal.begin(), journal.end(), "Hop enter returns");
    // The expected order is "enter Hop", "exit Hop", "Hop enter returns": Hop is exited while its
    // own Enter() is still on the stack.
    EXPECT_LT(hop, exitHop);
    EXPECT_LT(exitHop, returns);
}

TEST_F(FeatureStateMachineTest, ExitThatThrowsKeepsTheCurrentStateAndReachesTheCaller) {
    class Stuck : public IFeatureGameState {
    public:
        void Enter() override {}
        void Exit() override { throw Platform::InvalidOperationError("stuck"); }
    };
    GameStateMachine m({std::make_shared<Stuck>(), std::make_shared<LoadState>()}, log, bus);
    // Entering works because a first change calls no Exit(); the throw comes only when the state
    // is left.
    m.TransitionTo<Stuck>();
    auto stuck = m.CurrentFeatureGameState();
    EXPECT_THROW(m.TransitionTo<LoadState>(), Platform::InvalidOperationError);
    // Exit() runs before the current state is replaced, so the exception leaves the old pointer in
    // place.
    EXPECT_EQ(m.CurrentFeatureGameState(), stuck);
}

// States are keyed by their class, so a second LoadState collides with the first even though it is
// a separate object. The error comes from the constructor, before any transition.
TEST(FeatureStateMachineBuild, TwoStatesOfOneClassFailTheConstruction) {
    auto bus = std::make_shared<Platform::SignalBus>();
    auto log = std::make_shared<FeatureTest::RecordingLog>();
    EXPECT_THROW(
        GameStateMachine({std::make_shared<LoadState>(), std::make_shared<LoadState>()}, log, bus),
        Platform::DuplicateKeyError);
}

}  // namespace
