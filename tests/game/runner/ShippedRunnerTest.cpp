// The shipped runner template, its two character models, their fur layouts and animator controllers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/GameTypes.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/Player.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ActorFurManager;

// Loads the real content instead of a hand-built runner, so these tests fail when a prefab, table
// or controller no longer matches what the code looks up by name.
class ShippedRunner : public ::testing::Test {
 protected:
  // FURRUN_SOURCE_DIR must be set, because a std::string cannot be built from a null pointer. The
  // catalogue takes content, which works because members are initialised in the order of their
  // declaration.
  ShippedRunner() : content(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content"), catalogue(content) {
    // Generated files live outside the source tree, so their directory is added as a second root
    // before anything is loaded.
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    // Types and loaders are in place before any test calls Runner(), which needs them to turn the
    // prefab into live components.
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultLoaders(w.world(), catalogue);
  }
  void SetUp() override {
    FURRUN_NEED_BUILT_CONTENT("tables/man_01.bytes");
    FURRUN_NEED_BUILT_CONTENT("tables/woman_01.bytes");
  }
  // Returns null after recording a failure if the prefab does not load. The failure does not stop
  // the caller, so callers assert on the result.
  engine::GameObject* Runner() {
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>("Player.prefab");
    EXPECT_TRUE(prefab) << prefab.error();
    return prefab ? w->Instantiate(*prefab.value()->root()) : nullptr;
  }
  // Finds a character under "model" and switches it on, without switching the other one off. The
  // result is null if there is no such child, and it depends on the ActorFurManager sitting on the
  // model itself.
  ActorFurManager* Model(engine::GameObject* runner, const std::string& name) {
    engine::Transform* model = runner->transform().Find("model/" + name);
    if (!model) return nullptr;
    model->gameObject().SetActive(true);
    return model->gameObject().GetComponent<ActorFurManager>();
  }

  std::filesystem::path content;
  testing_support::TestWorld w;
  engine::AssetCatalogue catalogue;
};

TEST_F(ShippedRunner, BothModelsBuildTheirWholeFurWithoutErrors) {
  // Capturing starts before the runner is made, so errors raised while it is being instantiated
  // count as well.
  testing_support::LogCapture log;
  engine::GameObject* runner = Runner();
  ASSERT_TRUE(runner);
  ActorFurManager* man = Model(runner, "man_01");
  ActorFurManager* woman = Model(runner, "woman_01");
  ASSERT_TRUE(man && woman);
  w.Step(2);
  // The message is evaluated only if the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  EXPECT_FALSE(man->isRemoveByGroup);
  EXPECT_EQ(man->backsFurCount, 60);
  EXPECT_EQ(man->othersFurCount, 120);
  // Back and other pieces together: 60 + 120 = 180.
  EXPECT_EQ(man->foamObjs.size(), 180u);
  EXPECT_TRUE(woman->isRemoveByGroup) << "one model uses group mode";
  EXPECT_EQ(woman->othersFurCount, 60);
  // The list begins with the highest number, so the order of the pieces is checked here along with
  // their count.
  EXPECT_EQ(woman->othersFur.front()->gameObject().name(), "qita_60");
  for (ActorFurManager* fur : {man, woman}) {
    EXPECT_EQ(fur->furEffectTfs.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(fur->skinTfs[k].empty()) << fur->name() << " skin group " << k;
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(fur->clothFoamObjs[k].empty()) << fur->name() << " cloth " << k;
    // Goes to both ends of the range, full and bare, which shows that every piece can be put on
    // and taken off again.
    fur->InitRandomFurCount(1);
    EXPECT_TRUE(fur->IsFurFull()) << fur->name();
    fur->InitRandomFurCount(0);
    EXPECT_FALSE(fur->IsHaveFur()) << fur->name();
  }
}

TEST_F(ShippedRunner, ControllersHaveEveryParameterAndStateTheRunnerUses) {
  engine::GameObject* runner = Runner();
  ASSERT_TRUE(runner);
  for (const char* name : {"man_01", "woman_01"}) {
    ActorFurManager* fur = Model(runner, name);
    ASSERT_TRUE(fur);
    auto* animator = fur->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->controller) << name;
    // A reference to the controller that the animator holds, valid for the rest of this pass.
    const engine::AnimatorController& c = *animator->controller.get();
    for (const char* p : {"run",   "idle", "jump",      "drop",     "win",     "die",     "attack",
                          "behit", "land", "rollStart", "roll",     "rollEnd", "idleWin", "sitdown",
                          "kiss",  "pose", "Blend",     "idleType", "winType", "kissType"}) {
      // The lookup gives an index, and a negative one means the name is not there.
      EXPECT_GE(c.FindParameter(p), 0) << name << " parameter " << p;
    }
    // Layer 0 holds the whole-body states. Layer 1 has its own "idle" and "attack", so an attack
    // can play over the movement.
    ASSERT_EQ(c.layers().size(), 2u);
    for (const char* s : {"idle", "run", "jump", "drop", "land", "die", "win", "behit", "rollStart", "roll",
                          "rollEnd", "idleWin", "sitdown", "kiss", "pose"}) {
      EXPECT_GE(c.layers()[0].FindState(s), 0) << name << " state " << s;
    }
    EXPECT_GE(c.layers()[1].FindState("idle"), 0);
    EXPECT_GE(c.layers()[1].FindState("attack"), 0);
    // Events are gathered over all clips, because the test asks only that each one is raised
    // somewhere and not by which clip.
    std::set<std::string> events;
    for (const engine::AnimationClip* clip : c.clips()) {
      for (const auto& e : clip->events()) events.insert(e.parameter);
    }
    for (const char* e : {"behitEnd", "cutFinish", "cutEffectStart", "cutEffectEnd"}) {
      EXPECT_TRUE(events.count(e)) << name << " event " << e;
    }
  }
}

TEST_F(ShippedRunner, SoundsOutOfIdOrderAreReportedWhereTheRunnerStarts) {
  testing_support::LogCapture log;
  engine::GameObject* runner = Runner();
  ASSERT_TRUE(runner);
  auto sources = runner->GetComponents<engine::AudioSource>();
  ASSERT_GE(sources.size(), 3u);
  // Swapped after instantiation but before the first step, which is when the runner checks its
  // sounds.
  std::swap(sources[1]->clip, sources[2]->clip);
  w.Step();
  // A swap puts two sources out of place and each is reported by itself. The first message is
  // compared in full, so its wording and the "(Clone)" suffix are part of the check.
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_EQ(
      log.errors()[0],
      "Player 'Player(Clone)': audio source 1 plays 'audio/runner_fur_pull_woman.sfx.json' where sound 1 is "
      "'audio/runner_fur_grow_woman.sfx.json'");
  EXPECT_NE(log.errors()[1].find("audio source 2 plays 'audio/runner_fur_grow_woman.sfx.json'"),
            std::string::npos);
}

TEST_F(ShippedRunner, RunningSwingsTheLimbs) {
  engine::GameObject* runner = Runner();
  ASSERT_TRUE(runner);
  ActorFurManager* man = Model(runner, "man_01");
  ASSERT_TRUE(man);
  runner->GetComponent<engine::Rigidbody>()->SetKinematic(true);  // no floor here: it must not fall and glide
  w.Step();
  man->GetComponent<engine::Animator>()->SetFloat("Blend", 0.4f);
  runner->GetComponent<game::Player>()->SetState(game::Actor::State::Running);
  // Lets the change into the run animation pass before sampling begins.
  w.Step(20);
  engine::Transform* thigh = man->transform().FindInDescendants("Bip001 L Thigh");
  engine::Transform* arm = man->transform().FindInDescendants("Bip001 R UpperArm");
  ASSERT_TRUE(thigh && arm);
  std::set<int> thighAngles, armAngles;
  for (int i = 0; i < 40; ++i) {
    w.Step();
    // Angles are put into steps of 10 degrees, so 27 becomes 3 and small jitter does not count as
    // a swing. The set then holds the number of different steps seen in 40 frames.
    thighAngles.insert(static_cast<int>(std::lround(thigh->localEulerAngles().x / 10)));
    armAngles.insert(static_cast<int>(std::lround(arm->localEulerAngles().x / 10)));
  }
  EXPECT_GE(thighAngles.size(), 4u) << "the legs swing through many angles";
  EXPECT_GE(armAngles.size(), 3u) << "so do the arms";
}

TEST_F(ShippedRunner, SoundsInIdOrderAndEffectsForEverySkin) {
  engine::GameObject* runner = Runner();
  ASSERT_TRUE(runner);
  auto sources = runner->GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), static_cast<std::size_t>(game::kRunnerSoundCount));
  std::vector<std::string> clips;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // A source without a clip ends the test here with its index, before its address is used.
    ASSERT_TRUE(sources[i]->clip) << "sound " << i;
    clips.push_back(sources[i]->clip.address());
  }
  // The check returns its complaints as text. Comparing with an empty list, rather than asking for
  // empty(), prints them when the test fails.
  EXPECT_EQ(game::CheckRunnerSounds(clips), std::vector<std::string>{});
  // Every skin row's six effect templates exist.
  std::ifstream skins(content / "tables/src/SkinInfoCfg.json");
  // Reads the table's JSON source, so the rows do not depend on the built table.
  auto rows = nlohmann::json::parse(skins);
  ASSERT_FALSE(rows.empty());
  // One object per world, filled again for each row of the loop.
  auto& look = game::FurLook::Of(w.world());
  for (const auto& r : rows) {
    // A fresh capture per row ties an error to the skin that caused it.
    testing_support::LogCapture log;
    Table::SkinInfoCfg row;
    // at() throws if a row lacks the key, so a missing column fails the test instead of loading an
    // empty name.
    row.handFurRemoveEffectPrefab = r.at("handFurRemoveEffectPrefab");
    row.footFurRemoveEffectPrefab = r.at("footFurRemoveEffectPrefab");
    row.backFurRemoveEffectPrefab = r.at("backFurRemoveEffectPrefab");
    row.handFurAddEffectPrefab = r.at("handFurAddEffectPrefab");
    row.footFurAddEffectPrefab = r.at("footFurAddEffectPrefab");
    row.backFurAddEffectPrefab = r.at("backFurAddEffectPrefab");
    look.LoadSkinEffects(row);
    EXPECT_TRUE(log.errors().empty()) << "skin " << r.at("id");
    for (auto kind : {game::FurEffectKind::Hand, game::FurEffectKind::Foot, game::FurEffectKind::Back}) {
      // Each of the three body parts has one effect for each value of the flag, which makes the
      // six templates.
      EXPECT_TRUE(look.Effect(kind, true));
      EXPECT_TRUE(look.Effect(kind, false));
    }
  }
  engine::Transform* particles = runner->transform().Find("Particles");
  ASSERT_TRUE(particles);
  EXPECT_EQ(particles->childCount(), 4) << "particle ids 0 to 3";
  EXPECT_TRUE(runner->transform().Find("StarEffect"));
  EXPECT_TRUE(runner->transform().Find("SmokeEffect"));
}

}  // namespace

namespace {

// Adds a runner that is ready to be played: started, held in place and told that the level is
// under way.
class ShippedRunnerActions : public ShippedRunner {
 protected:
  game::Player* MakePlayer() {
    engine::GameObject* runner = Runner();
    if (!runner) return nullptr;
    // This world has no floor, so a dynamic body would fall during the steps below.
    runner->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* p = runner->GetComponent<game::Player>();
    // Stands in for the level. Tests that need another game state replace this hook after
    // MakePlayer() returns.
    p->level.gameState = [] { return game::Player::kGameGaming; };
    // Lets the components start, so that tests find the model, fur and animation already linked.
    w.Step(2);
    return p;
  }
};

TEST_F(ShippedRunnerActions, TheHitAnimationsEventSendsTheRunnerBackToRunning) {
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p);
  p->SetState(game::Actor::State::Behit);
  EXPECT_EQ(p->m_state, game::Actor::State::Behit);
  // The two runs lie on either side of the clip's 0.8 s: at 0.5 s the runner is still hit, at 1.1
  // s the event has arrived.
  w.RunFor(0.5f);
  EXPECT_EQ(p->m_state, game::Actor::State::Behit) << "the clip is 0.8 s long";
  w.RunFor(0.6f);
  EXPECT_EQ(p->m_state, game::Actor::State::Running) << "\"behitEnd\" came up from the model";
}

TEST_F(ShippedRunnerActions, ASkinChangeShowsItsModelAndRebuildsTheFurFromTheScoreNextFrame) {
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->fbxTf->gameObject().name(), "man_01");
  Table::SkinInfoCfg woman;
  woman.model = "woman_01";
  woman.isMan = false;
  // Set before the skin changes, because the new model's fur is worked out from this score.
  p->score = 27;
  p->SetSkin(woman);
  EXPECT_FALSE(p->isMan);
  ASSERT_TRUE(p->fbxTf && p->furManager);
  EXPECT_EQ(p->fbxTf->gameObject().name(), "woman_01");
  EXPECT_FALSE(p->modelTf->Find("man_01")->gameObject().activeSelf());
  // The animation driver must move to the new model's animator, or states would go on driving the
  // hidden one.
  EXPECT_EQ(p->m_animation->animator.get(), p->fbxTf->gameObject().GetComponent<engine::Animator>());
  w.Step(3);
  // Group mode: round(60 x (45 - 27) / 45) = 24 groups.
  EXPECT_EQ(p->furManager->armLegFurIndex, 24);
  Table::SkinInfoCfg missing;
  missing.id = 9;
  missing.model = "nobody";
  // Started after the first change of skin, so it holds the messages of the failed one.
  testing_support::LogCapture log;
  p->SetSkin(missing);
  ASSERT_TRUE(p->fbxTf);
  EXPECT_EQ(p->fbxTf->gameObject().name(), "woman_01") << "a skin without a model keeps the one shown";
  EXPECT_TRUE(p->fbxTf->gameObject().activeSelf());
  // The stored skin row stays with the visible model and does not take on the one that could not
  // be shown.
  EXPECT_EQ(p->skinInfo->model, "woman_01");
  EXPECT_TRUE(log.HasError("skin 9: model 'nobody' is not a model of the runner; showing 'woman_01'"));
}

TEST_F(ShippedRunnerActions, SpinSlidingPlateStandAndFriction) {
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p);
  p->PlayRotateAction();
  EXPECT_TRUE(p->isRotating);
  // Long enough to be well into the turn. The spin ends within 0.5 s of its start.
  w.RunFor(0.2f);
  float mid = p->modelTf->localEulerAngles().y;
  EXPECT_TRUE(mid > 30 && mid < 330) << "part way round: " << mid;
  p->PlayRotateAction();  // ignored while spinning
  w.RunFor(0.3f);
  EXPECT_FALSE(p->isRotating);
  float yaw = p->modelTf->localEulerAngles().y;
  // A full turn ends where it began, but rounding may put the angle just below 360 instead of at
  // 0, so both sides are accepted.
  EXPECT_TRUE(yaw < 1 || yaw > 359) << yaw;

  p->SetSlidingPlateVisible(true);
  ASSERT_TRUE(p->slidingPlate);
  // The plate hangs under the visible model and not under the runner's root, so it follows that
  // model's movement.
  EXPECT_EQ(p->slidingPlate->parent(), p->fbxTf.get());
  EXPECT_TRUE(p->slidingPlate->gameObject().activeSelf());
  p->SetSlidingPlateVisible(false);
  EXPECT_FALSE(p->slidingPlate->gameObject().activeSelf());

  int guides = 0;
  // Counts the calls, since Stand() is expected to ask for the guide exactly once.
  p->level.showGuide = [&] { ++guides; };
  p->SetState(game::Actor::State::Running);
  p->Stand();
  EXPECT_EQ(p->m_state, game::Actor::State::Idle);
  EXPECT_TRUE(p->rig->isKinematic);
  EXPECT_EQ(guides, 1);

  // The shipped capsule slides without friction on the track and grips in the skin room.
  ASSERT_TRUE(p->zeroPhysicMaterial && p->normalPhysicMaterial);
  EXPECT_EQ(p->zeroPhysicMaterial->dynamicFriction, 0);
  // With Minimum the lower of the two touching values is used, so the capsule's 0 wins over
  // whatever friction the ground has.
  EXPECT_EQ(p->zeroPhysicMaterial->frictionCombine, engine::PhysicMaterialCombine::Minimum);
  EXPECT_GT(p->normalPhysicMaterial->dynamicFriction, 0.1f);
  p->SetFriction(true);
  EXPECT_EQ(p->capsuleCollider->material.get(), p->normalPhysicMaterial.get());
  p->SetFriction(false);
  EXPECT_EQ(p->capsuleCollider->material.get(), p->zeroPhysicMaterial.get());
}

}  // namespace

namespace {

// One row per score. An effect that the level does not switch must keep its state, so a row names
// just the one that changes.
struct RunStyleCase {
  int score;
  float blend;
  bool starSwitched;  // the level switches the sparkle (else the smoke)
  bool on;            // to shown (else hidden)
};

// Combines the ready-made runner with the parameter interface that TEST_P needs.
class ShippedRunStyle : public ShippedRunnerActions, public ::testing::WithParamInterface<RunStyleCase> {};

TEST_P(ShippedRunStyle, TheFurScorePicksTheRunStyleAndTheSparkleOrSmoke) {
  const RunStyleCase& c = GetParam();
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p && p->starEffect && p->smokeEffect);
  p->barColorsToConditions = {40, 30, 20, 10};
  // Sorts the two effects into the one expected to change and the one expected to stay, so the
  // checks below read the same for every row.
  engine::GameObject* switched = c.starSwitched ? p->starEffect.get() : p->smokeEffect.get();
  engine::GameObject* other = c.starSwitched ? p->smokeEffect.get() : p->starEffect.get();
  // Starts in the opposite of the expected state, so the check passes only if the runner really
  // switched it.
  switched->SetActive(!c.on);
  other->SetActive(true);
  // Written before the run begins, because the style is chosen from the score in the frames that
  // follow.
  p->score = c.score;
  p->SetState(game::Actor::State::Running);
  w.Step(3);
  engine::Animator* animator = p->m_animation->animator.get();
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), c.blend);
  // The runner's own record of the style must agree with what the animator was given.
  EXPECT_FLOAT_EQ(p->curRunBlend, c.blend);
  EXPECT_EQ(switched->activeSelf(), c.on);
  EXPECT_TRUE(other->activeSelf()) << "the other effect is left as it was";
  // The plate overrides the style from the score: whichever row is running, the blend must become
  // 1.6.
  p->SetSlidingPlateVisible(true);
  w.Step(3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.6f) << "the sliding plate has its own style";
}

// Thresholds 40, 30, 20, 10: silky, clean, thin, thick, and below the last one the thickest.
INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedRunStyle,
    ::testing::Values(RunStyleCase{45, 0.8f, true, true}, RunStyleCase{40, 0.8f, true, true},
                      RunStyleCase{35, 0.6f, true, false}, RunStyleCase{25, 0.4f, false, false},
                      RunStyleCase{12, 0.2f, false, true}, RunStyleCase{3, 0.0f, false, true}));

TEST_F(ShippedRunnerActions, AChangeOfStyleWhileRunningSpinsTheModel) {
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p);
  p->score = 20;
  p->SetState(game::Actor::State::Running);
  w.Step(3);
  // Half a second covers a spin that entering the run might have started. The next line makes sure
  // none is left that could be mistaken for the one under test.
  w.RunFor(0.5f);
  EXPECT_FALSE(p->isRotating);
  // Crosses one threshold during the run, without a change of state, so the spin can come only
  // from the change of style.
  p->score = 33;  // 0.4 -> 0.6
  w.Step(2);
  EXPECT_TRUE(p->isRotating);
}

TEST_F(ShippedRunnerActions, ReInitStartsANewAttempt) {
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p);
  // From here to ReInit() each value is moved away from its starting one, so a reset that was left
  // out shows up below.
  p->SetState(game::Actor::State::Dead);
  p->score = 3;
  p->targetPos = {1, 2, 3};
  p->isRoll = true;
  p->SetSheildTouch(true);
  p->transform().SetRotation(engine::math::Euler({0, 90, 0}));
  p->modelTf->SetLocalPosition({-1.27f, 0, 0});
  p->SetSlidingPlateVisible(true);
  bool fired = false;
  // Left pending across the reset. It would fire after 0.3 s, which is why the test runs on for
  // 0.5 s at the end.
  p->Invoke([&] { fired = true; }, 0.3f);
  // Full fur does not fit the starting score, so ReInit() has to rebuild it: 1 - 20 / 45 is about
  // 0.56.
  p->furManager->InitRandomFurCount(1);
  p->ReInit();
  EXPECT_EQ(p->m_state, game::Actor::State::Idle);
  EXPECT_EQ(p->score, 20);
  EXPECT_NEAR(p->furManager->GetFurPer(), 1 - 20.0f / 45, 0.02f);
  EXPECT_EQ(p->targetPos, engine::Vec3(0));
  EXPECT_FALSE(p->isRoll);
  EXPECT_FALSE(p->IsSheildTouch());
  EXPECT_NEAR(p->transform().eulerAngles().y, 0, 1e-3f);
  EXPECT_EQ(p->modelTf->localPosition(), engine::Vec3(0));
  EXPECT_FALSE(p->slidingPlate->gameObject().activeSelf());
  w.RunFor(0.5f);
  EXPECT_FALSE(fired) << "calls pending from the last attempt are cancelled";
}

}  // namespace

namespace {

TEST_F(ShippedRunnerActions, AFullBodyOfFurKillsOnlyWhileTheLevelIsPlayed) {
  game::Player* p = MakePlayer();
  ASSERT_TRUE(p);
  int state = game::Player::kGameNone;
  // Captured by reference, so the test can change the game state later without replacing the hook.
  // The world must not be stepped once this variable is gone.
  p->level.gameState = [&] { return state; };
  p->SetState(game::Actor::State::Running);
  p->furManager->InitRandomFurCount(1);
  // Several frames with full fur outside play must leave the runner running.
  w.Step(3);
  EXPECT_EQ(p->m_state, game::Actor::State::Running);
  state = game::Player::kGameGaming;
  // One step after the level counts as played is enough, so the fullness is checked each frame and
  // not just when fur is added.
  w.Step();
  EXPECT_EQ(p->m_state, game::Actor::State::Dead);
  // The place of death is stored. The runner is kinematic here, so nothing has pushed it since.
  EXPECT_EQ(p->diePos, p->transform().position());
}

}  // namespace
