// Live particles become camera-facing quads in the draw list, one per particle, with the particle's
// colour and size; nothing is drawn once they are gone.
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Puts a burst of particles in front of a camera and checks the quads that the draw list makes of
// them. The fixture sets up the scene once per test; a test then steps the world and calls Build,
// which refills the one shared list from the camera's view. Batches must be read after Build,
// since stepping the world does not touch the list.
class ParticleDrawTest : public ::testing::Test {
 public:
  ParticleDrawTest() {
    GameObject* cam = w.Make("cam");
    cam->transform().SetPosition({0, 2, -10});
    camera = cam->AddComponent<Camera>();
    GameObject* fx = w.Make("sparks");
    fx->transform().SetPosition({0, 0, 5});
    system = fx->AddComponent<ParticleSystem>();
    system->main.loop = false;
    system->main.duration = 0.5f;
    system->main.startLifetime = RandomRange{1.0f};
    system->main.startSize = RandomRange{0.4f};
    system->main.startSpeed = RandomRange{2.0f};
    system->main.startColor = Color{1, 0.5f, 0.2f, 1};
    // With no steady emission the burst is the only source, so the expected 12 particles come from
    // it alone.
    system->emission.rateOverTime = 0;
    system->emission.bursts = {ParticleBurst{0, 12, 1, 0.01f}};
    system->shape.shapeType = ParticleShapeType::Sphere;
    fx->AddComponent<ParticleSystemRenderer>();
  }
  const DrawList& Build() {
    list.Build(DrawList::ViewerOf(*camera), w.world());
    return list;
  }

  testing_support::TestWorld w;
  Camera* camera = nullptr;
  ParticleSystem* system = nullptr;
  DrawList list;
};

TEST_F(ParticleDrawTest, EveryLiveParticleIsAQuadFacingTheViewer) {
  // The burst must have fired, yet no particle may have reached its lifetime of 1 second.
  w.Step(6);
  ASSERT_EQ(system->particles().size(), 12u);
  Build();
  ASSERT_EQ(list.instanceCount(), 12u);
  Vec3 eye = camera->transform().position();
  for (const DrawBatch& b : list.batches()) {
    ASSERT_EQ(b.models.size(), 1u) << "blended quads draw one by one, back to front";
    EXPECT_TRUE(b.sprite);
    EXPECT_FLOAT_EQ(b.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(b.tint.g, 0.5f);
    const Mat4& m = b.models.front();
    // Column 0 is the quad's local X axis after scaling, so its length is the drawn width.
    EXPECT_NEAR(glm::length(Vec3(m[0])), 0.4f, 1e-4f) << "sized by the particle";
    // The quad's normal (its local +Z) points from the viewer through the particle.
    Vec3 toParticle = glm::normalize(Vec3(m[3]) - eye);
    // Column 3 is the quad's position; a dot product above 0.999 allows a tilt of about 2.5
    // degrees.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(m[2])), toParticle), 0.999f);
  }
  // Equal distances are allowed; only a nearer quad ahead of a farther one fails.
  for (std::size_t i = 1; i < list.batches().size(); ++i)
    EXPECT_GE(list.batches()[i - 1].distance, list.batches()[i].distance);
}

TEST_F(ParticleDrawTest, NothingIsDrawnOnceTheParticlesHaveDied) {
  // Emission lasts 0.5 s without looping and a particle lives 1 s, so all are gone by 1.5 s.
  w.RunFor(2.0f);
  EXPECT_TRUE(system->particles().empty());
  EXPECT_EQ(Build().instanceCount(), 0u);
}

}  // namespace
}  // namespace engine
