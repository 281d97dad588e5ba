/*
 * Checks the life of a key in GameAssets: it is loading, then loaded or failed, and listed under
 * the scene it was first loaded for until it is released. Loads return handles at once and end
 * only as frames are stepped, so a test settles a handle before reading its result. Leaving a
 * scene releases the keys in its list, and the console capture shows which steps warn. Further
 * tests cover references, GUID text, preloading, blocking loads and dependency checks.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentRoot.h"
#include "platform/engine/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace AssetsTest {
namespace {

using Platform::ConsoleLevel;
using Platform::ContentAsset;

// The whole message, including the key, so it fits only tests that release Notes/Readme.
constexpr const char* kNotHeld =
    "[GameAssets] Cannot ReleaseAsset RuntimeKey 'Notes/Readme': It is not loading or loaded.";

using GameAssetsTest = AssetsTestBase;

TEST_F(GameAssetsTest, LoadsOfOneKeyShareOneLoadAndTrackItOnce) {
    auto first = assets->LoadAssetAsync<ContentAsset>("Notes/Readme");
    auto second = assets->LoadAssetAsync<ContentAsset>("Notes/Readme");
    // Compared before any frame has run: the second request has to find the load still in
    // progress, not a cached result.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(assets->GetLoadingAssets().contains("Notes/Readme"));
    EXPECT_EQ(first.Status(), AssetStatus::Loading);

    ASSERT_TRUE(Settle(first));
    EXPECT_EQ(first.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(first.Result()->Text(), "hello from the readme\n");
    EXPECT_TRUE(assets->GetLoadingAssets().empty());
    EXPECT_TRUE(assets->LoadedAssets().contains("Notes/Readme"));

    // A later load hits the cache and does not track the key again.
    EXPECT_EQ(assets->LoadAssetAsync<ContentAsset>("Notes/Readme", true, "Other"), first);
    const auto& tracked = assets->AssetsAutoUnloadByScene();
    // Three requests, one of them for another scene, leave a single entry. It is under Main, the
    // active scene, because the first request named no scene.
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked.at("Main"), std::vector<std::string>{"Notes/Readme"});
}

TEST_F(GameAssetsTest, TypedResultsComeFromTheContent) {
    auto text = assets->LoadAssetAsync<std::string>("Notes/Readme");
    auto sprite = assets->LoadAssetAsync<Platform::SpriteData>("Sprites/Coin");
    auto sound = assets->LoadAssetAsync<Platform::SoundData>("Sounds/Ping");
    auto prefab = assets->LoadAssetAsync<Platform::PrefabAsset>("Prefabs/Crate");
    auto picture = assets->LoadAssetAsync<Platform::Sprite>("Art/button");
    auto generated = assets->LoadAssetAsync<Platform::Sprite>(kCoinGuid);
    auto clip = assets->LoadAssetAsync<Platform::AudioClip>("Sounds/Ping", true, "Other");
    // Content of the wrong form fails its load instead of handing out garbage.
    auto notAClip = assets->LoadAssetAsync<Platform::AudioClip>("Prefabs/Plain");
    // The clip is left out of the list. Its handle is invalid because Sounds/Ping is already held
    // as SoundData, so it has no status to check.
    for (const AssetHandle<>& h :
         {AssetHandle<>(text), AssetHandle<>(sprite), AssetHandle<>(sound), AssetHandle<>(prefab),
          AssetHandle<>(picture), AssetHandle<>(generated), AssetHandle<>(notAClip)}) {
        ASSERT_TRUE(Settle(h));
        const bool wrongForm = h == notAClip;
        EXPECT_EQ(h.Status(), wrongForm ? AssetStatus::Failed : AssetStatus::Succeeded)
            << h.Key() << ": " << h.Error();
    }
    EXPECT_EQ(*text.Result(), "hello from the readme\n");
    EXPECT_EQ(sprite.Result()->width, 8);
    EXPECT_GT(sound.Result()->samples.size(), 0u);
    EXPECT_EQ(prefab.Result()->Roots().size(), 1u);
    EXPECT_EQ(picture.Result()->Texture()->Width(), 4);
    EXPECT_EQ(picture.Result()->Name(), "Art/button");
    // Width 8 matches the sprite loaded by path above, while Art/button is 4 wide, so the GUID led
    // to the coin's picture.
    EXPECT_EQ(generated.Result()->Texture()->Width(), 8);
    EXPECT_EQ(notAClip.Operation()->FailureKind(), Platform::ErrorKind::InvalidCast);
    // One key, two classes: the second is refused while the first is held.
    EXPECT_FALSE(clip.IsValid());
}

TEST_F(GameAssetsTest, KeyTrackedForTheFirstSceneIsReleasedWhenThatSceneIsLeft) {
    auto handle = assets->LoadAssetAsync<ContentAsset>("Notes/Readme", true, "A");
    ASSERT_TRUE(Settle(handle));
    // The key is already held, so the request returns the same handle and scene B gets no entry of
    // its own.
    EXPECT_EQ(assets->LoadAssetAsync<ContentAsset>("Notes/Readme", true, "B"), handle);

    // B has nothing listed, so leaving it releases nothing, although it was the last scene to ask
    // for the key.
    auto leaveB = assets->UnloadUnusedAssets("B");
    EXPECT_TRUE(leaveB.IsCompletedSuccessfully());
    EXPECT_TRUE(handle.IsValid());

    auto leaveA = assets->UnloadUnusedAssets("A");
    EXPECT_TRUE(leaveA.IsCompletedSuccessfully());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(assets->LoadedAssets().contains("Notes/Readme"));
    // The scene's list goes along with its keys, so leaving A again would not release them a
    // second time.
    EXPECT_FALSE(assets->AssetsAutoUnloadByScene().contains("A"));
    EXPECT_EQ(ProblemLines(), 0u);
}

TEST_F(GameAssetsTest, LeavingASceneWithoutKeysDoesNothing) {
    auto handle = assets->LoadAssetAsync<ContentAsset>("Notes/Readme");
    ASSERT_TRUE(Settle(handle));
    // An empty name and an unknown one both complete at once without touching a loaded key or
    // writing a line.
    for (const char* scene : {"", "Nowhere"}) {
        EXPECT_TRUE(assets->UnloadUnusedAssets(scene).IsCompletedSuccessfully());
    }
    EXPECT_TRUE(handle.IsValid());
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(GameAssetsTest, ReleasingAKeyThatIsNotHeldWarnsOnce) {
    // A second key is kept loading to show that the failed release touches only the key it names.
    auto other = assets->LoadAssetAsync<ContentAsset>("Sprites/Coin");
    assets->ReleaseAsset("Notes/Readme");
    EXPECT_EQ(Lines(ConsoleLevel::Warning, kNotHeld), 1u);
    EXPECT_EQ(console.Lines().size(), 1u);
    EXPECT_TRUE(other.IsValid());
    EXPECT_TRUE(assets->GetLoadingAssets().contains("Sprites/Coin"));
}

TEST_F(GameAssetsTest, AKeyReleasedByHandWarnsWhenItsSceneIsLeft) {
    auto handle = assets->LoadAssetAsync<ContentAsset>("Notes/Readme");
    ASSERT_TRUE(Settle(handle));
    // A release by hand takes the key out of the loaded assets but not out of its scene's list.
    // Leaving Main therefore releases it again, and that second attempt is what warns.
    assets->ReleaseAsset("Notes/Readme");
    EXPECT_EQ(console.Lines().size(), 0u);
    // The key stays in its scene's list.
    EXPECT_TRUE(assets->UnloadUnusedAssets("Main").IsCompletedSuccessfully());
    EXPECT_EQ(Lines(ConsoleLevel::Warning, kNotHeld), 1u);
}

TEST_F(GameAssetsTest, ContentHeldByACallerOutlivesTheRelease) {
    auto sprite = assets->LoadAssetAsync<Platform::SpriteData>("Sprites/Coin");
    auto text = assets->LoadAssetAsync<std::string>("Notes/Readme");
    ASSERT_TRUE(Settle(sprite));
    ASSERT_TRUE(Settle(text));
    // These copies share ownership of the content. The release invalidates the handles, whose
    // Result turns null, but the data lives on until the copies are gone.
    auto pixels = sprite.Result();
    auto words = text.Result();

    assets->ReleaseAsset("Sprites/Coin");
    assets->ReleaseAsset("Notes/Readme");
    EXPECT_FALSE(sprite.IsValid());
    EXPECT_EQ(sprite.Result(), nullptr);
    ASSERT_EQ(pixels->width, 8);
    // Four bytes for each pixel: 8 x 8 x 4 = 256.
    EXPECT_EQ(pixels->pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(pixels->At(4, 4), (Platform::SpriteData::Rgba{0xff, 0xcc, 0x00, 0xff}));
    EXPECT_EQ(*words, "hello from the readme\n");
}

TEST_F(GameAssetsTest, TemplateObjectLivesWhileAHolderKeepsIt) {
    auto handle = assets->LoadAssetAsync<Platform::GameObject>("Prefabs/Crate", false);
    ASSERT_TRUE(Settle(handle));
    ASSERT_EQ(handle.Status(), AssetStatus::Succeeded) << handle.Error();
    auto held = handle.Result();
    // Observes the object without owning it, so it can tell when the last owner has let go.
    Platform::Handle<Platform::GameObject> probe(held.get());
    EXPECT_TRUE(held->GetScene()->IsTemplateScene());
    EXPECT_EQ(held->GetComponent<Marker>()->value, 7);

    // The library gives up its share here, and the held pointer alone keeps the template alive.
    assets->ReleaseAsset("Prefabs/Crate");
    EXPECT_TRUE(probe.IsAlive());
    auto* copy = Platform::Object::Instantiate(held.get());
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 7);
    // The template stays in its own template scene; a copy belongs to the active one.
    EXPECT_EQ(copy->GetScene(), ActiveScene());

    // No frame is stepped before the check, so the template has to be destroyed together with its
    // last holder.
    held.reset();
    EXPECT_FALSE(probe.IsAlive());
}

TEST_F(GameAssetsTest, ALoadReleasedWhileLoadingIsNotFiledWhenItEnds) {
    auto handle = assets->LoadAssetAsync<ContentAsset>("Notes/Readme");
    // The task is taken before the release, because it must be cancelled by it and not left
    // waiting for a load whose handle is gone.
    auto awaited = handle.ToTask();
    assets->ReleaseAsset("Notes/Readme");
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(assets->GetLoadingAssets().empty());
    EXPECT_TRUE(awaited.IsCanceled());

    // The worker reads in order: once a later load is in, the released one has ended too.
    auto later = assets->LoadAssetAsync<ContentAsset>("Sprites/Coin");
    ASSERT_TRUE(Settle(later));
    EXPECT_FALSE(assets->LoadedAssets().contains("Notes/Readme"));
    EXPECT_EQ(assets->AssetsAutoUnloadByScene().at("Main"),
              std::vector<std::string>{"Sprites/Coin"});

    // The released load is not revived: the same key gets a new handle and can still succeed.
    auto again = assets->LoadAssetAsync<ContentAsset>("Notes/Readme");
    EXPECT_NE(again, handle);
    ASSERT_TRUE(Settle(again));
    EXPECT_EQ(again.Status(), AssetStatus::Succeeded);
}

// A failed load is kept like a loaded one, so the same key gives the same failure until it is
// released. Three keys cover three kinds of failure: a missing file, an unknown key and a prefab
// of the wrong shape.
TEST_F(GameAssetsTest, FailedLoadsAreFiledAndHandedOutUntilReleased) {
    struct Case {
        const char* key;
        Platform::ErrorKind kind;
    };
    for (const Case& c : {Case{"Notes/Gone", Platform::ErrorKind::Io},
                          Case{"Nothing/Here", Platform::ErrorKind::KeyNotFound},
                          Case{"Prefabs/Pair", Platform::ErrorKind::Format}}) {
        SCOPED_TRACE(c.key);
        // A two-root prefab cannot be a template object; the other keys fail as content.
        auto handle = std::string(c.key) == "Prefabs/Pair"
                          ? AssetHandle<>(assets->LoadAssetAsync<Platform::GameObject>(c.key))
                          : AssetHandle<>(assets->LoadAssetAsync<ContentAsset>(c.key));
        ASSERT_TRUE(Settle(handle));
        EXPECT_EQ(handle.Status(), AssetStatus::Failed);
        EXPECT_EQ(handle.Operation()->FailureKind(), c.kind);
        EXPECT_TRUE(assets->LoadedAssets().contains(c.key));
        // The load has already ended, so the task is faulted from the start and GetResult throws
        // without a frame being run.
        auto task = handle.ToTask();
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.GetResult(), Platform::Error);
        assets->ReleaseAsset(c.key);
        EXPECT_FALSE(assets->LoadedAssets().contains(c.key));
    }
    // Failures are reported through the handle and the task only; neither they nor the releases
    // write a warning or an error.
    EXPECT_EQ(ProblemLines(), 0u);
}

TEST_F(GameAssetsTest, KeysOutsideTheContentRootAreRefused) {
    for (const char* key : {"../catalog.json", "Notes/../../secret", "/etc/passwd"}) {
        SCOPED_TRACE(key);
        // Each key is expected to log exactly one matching error, so lines from the previous key
        // must go first.
        console.Clear();
        auto handle = assets->LoadAssetAsync<ContentAsset>(key);
        // The refusal comes at once as an invalid handle, unlike a missing file, which gives a
        // valid handle that fails later.
        EXPECT_FALSE(handle.IsValid());
        EXPECT_EQ(Lines(ConsoleLevel::Error,
                        std::string("Unable to load load assets ") + key + ", error: "),
                  1u);
        EXPECT_TRUE(assets->GetLoadingAssets().empty());
        EXPECT_TRUE(assets->LoadedAssets().empty());

        // The scene path gets one more step up, so the first key becomes ../../catalog.json.
        EXPECT_FALSE(assets->LoadSceneAsync(std::string("../") + key).IsValid());
        // Instantiating reports the refusal through a faulted task instead of an invalid handle.
        auto instance = assets->InstantiateAsync(key, {}, {});
        ASSERT_TRUE(instance.IsFaulted());
        EXPECT_THROW(instance.GetResult(), Platform::Error);
    }
    EXPECT_EQ(ActiveScene()->Name(), "Main");
    EXPECT_TRUE(assets->LoadedScenes().empty());
}

TEST_F(GameAssetsTest, AKeyHeldAsAnotherClassIsRefusedAndDropped) {
    auto text = assets->LoadAssetAsync<std::string>("Notes/Readme");
    auto asJson = assets->LoadAssetAsync<nlohmann::ordered_json>("Notes/Readme");
    EXPECT_FALSE(asJson.IsValid());
    EXPECT_EQ(Lines(ConsoleLevel::Error, "Unable to load load assets Notes/Readme, error: "), 1u);
    // The refusal also drops the key's loading entry, although the first load goes on and its
    // handle remains usable.
    EXPECT_FALSE(assets->GetLoadingAssets().contains("Notes/Readme"));
    // The earlier load is not released by the refusal.
    ASSERT_TRUE(Settle(text));
    EXPECT_EQ(text.Status(), AssetStatus::Succeeded);
    // Converting a handle checks the class too, and it throws where the load call logs and returns
    // an invalid handle.
    EXPECT_THROW(AssetHandle<>(text).Convert<Platform::SpriteData>(), Platform::InvalidCastError);
}

TEST_F(GameAssetsTest, PreloadLoadsEveryKeyForTheTargetScene) {
    // The keys are not in alphabetical order, so the checks also show that handles and the scene's
    // list keep the caller's order.
    const std::vector<std::string> keys{"Sprites/Coin", "Notes/Readme"};
    auto handles = assets->PreloadAsync<ContentAsset>("Level", keys);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].Key(), "Sprites/Coin");
    EXPECT_EQ(handles[1].Key(), "Notes/Readme");
    for (auto& h : handles) ASSERT_TRUE(Settle(h));
    EXPECT_EQ(assets->AssetsAutoUnloadByScene().at("Level"), keys);

    // A null list and an empty one are told apart by error type: a missing argument here, out of
    // range below, with the parameter's name as its whole message.
    EXPECT_THROW(assets->PreloadAsync<ContentAsset>("Level", nullptr),
                 Platform::ArgumentMissingError);
    try {
        assets->PreloadAsync<ContentAsset>("Level", std::vector<std::string>{});
        FAIL() << "an empty key list must be refused";
    } catch (const Platform::OutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "keys");
    }
}

TEST_F(GameAssetsTest, ForceLoadBlocksOnlyForContentNotYetLoaded) {
    // The test steps no frames, so the call itself has to wait for the content and file the key as
    // loaded.
    auto text = assets->ForceLoadAsset<std::string>("Notes/Readme");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "hello from the readme\n");
    EXPECT_TRUE(assets->LoadedAssets().contains("Notes/Readme"));

    auto loaded = assets->LoadAssetAsync<std::string>("Notes/Readme");
    // The same pointer comes back, so loaded content is neither read nor copied again.
    EXPECT_EQ(assets->ForceLoadAsset<std::string>("Notes/Readme"), loaded.Result());
    EXPECT_TRUE(assets->GetLoadingAssets().empty());

    // A failed load gives null and does not throw, so a caller has to test the pointer.
    EXPECT_EQ(assets->ForceLoadAsset<std::string>("Notes/Gone"), nullptr);
}

TEST_F(GameAssetsTest, ReferencesLoadByGuidAndInvalidOnesAreRefused) {
    AssetReference coin(kCoinGuid);
    auto handle = assets->LoadAssetAsync<Platform::SpriteData>(coin);
    ASSERT_TRUE(Settle(handle));
    EXPECT_EQ(handle.Result()->width, 8);
    // The key is filed under its GUID and not under the path of the content, and releasing through
    // the same reference finds it there.
    EXPECT_TRUE(assets->LoadedAssets().contains(kCoinGuid));
    assets->ReleaseAsset(coin);
    EXPECT_FALSE(handle.IsValid());

    // The constructor accepts any text. The check comes when the reference is used, for loading
    // and for releasing alike.
    AssetReference bad("Sprites/Coin");
    try {
        assets->LoadAssetAsync<Platform::SpriteData>(bad);
        FAIL() << "a reference without a GUID must be refused";
    } catch (const Platform::InvalidKeyError& e) {
        EXPECT_STREQ(e.what(), "RuntimeKey is not valid for '[Sprites/Coin]'.");
    }
    EXPECT_THROW(assets->ReleaseAsset(bad), Platform::InvalidKeyError);
}

TEST(GuidTextTest, AcceptsTheUsualGuidForms) {
    struct Case {
        const char* text;
        bool guid;
    };
    // Accepted are dashed text, bare or in matching braces or parentheses, and 32 digits without
    // dashes, in either letter case. Refused are one digit too few, an underscore for a dash, a
    // brace closed by a parenthesis, a path and empty text.
    for (const Case& c : {Case{"6f1c2d3e-0a1b-4c5d-8e9f-0123456789ab", true},
                          Case{"{6F1C2D3E-0A1B-4C5D-8E9F-0123456789AB}", true},
                          Case{"(6f1c2d3e-0a1b-4c5d-8e9f-0123456789ab)", true},
                          Case{"6f1c2d3e0a1b4c5d8e9f0123456789ab", true},
                          Case{"6f1c2d3e-0a1b-4c5d-8e9f-0123456789a", false},
                          Case{"6f1c2d3e-0a1b-4c5d-8e9f_0123456789ab", false},
                          Case{"{6f1c2d3e-0a1b-4c5d-8e9f-0123456789ab)", false},
                          Case{"Sprites/Coin", false}, Case{"", false}}) {
        EXPECT_EQ(IsGuidText(c.text), c.guid) << c.text;
    }
}

TEST_F(GameAssetsTest, DependencyDownloadsCheckTheLocations) {
    struct Case {
        std::vector<std::string> keys;
        MergeMode mode;
        AssetStatus status;
    };
    // Keys are first merged into a set of locations, and the download succeeds only if that set is
    // not empty and its files exist. The coin and the readme share nothing, so their intersection
    // fails. The coin and the coins label share only the coin, which leaves the missing file out
    // and succeeds, while the label alone fails.
    const std::vector<Case> cases{
        {{"twins"}, MergeMode::UseFirst, AssetStatus::Succeeded},
        {{"coins"}, MergeMode::UseFirst, AssetStatus::Failed},  // Notes/gone.txt is missing
        {{"Sprites/Coin", "Notes/Readme"}, MergeMode::Union, AssetStatus::Succeeded},
        {{"Sprites/Coin", "Notes/Readme"}, MergeMode::Intersection, AssetStatus::Failed},
        {{"Sprites/Coin", "coins"}, MergeMode::Intersection, AssetStatus::Succeeded},
        {{"Nothing/Here"}, MergeMode::Union, AssetStatus::Failed},
    };
    for (const auto& c : cases) {
        auto handle = assets->DownloadDependenciesAsync(c.keys, c.mode);
        // The check runs inside the call, so the handle is done on return and no frames are
        // needed.
        EXPECT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.Status(), c.status) << handle.Key() << ": " << handle.Error();
        // The handle is released at the end of each case, before the next one merges its keys.
        handle.Release();
    }
    auto label = assets->DownloadDependenciesAsync(AssetLabelReference("twins"));
    EXPECT_EQ(label.Status(), AssetStatus::Succeeded);
}

}  // namespace
}  // namespace AssetsTest
