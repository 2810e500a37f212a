// Screen, viewport and world conversions of the camera, in the game's left-handed, +Z-forward space.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The screen size is static state shared by all tests, so this captures it on construction and
// puts it back on destruction. Without it, a test that resizes the screen would change the
// projection seen by tests that run later.
struct ScreenGuard {
  int w = Screen::width(), h = Screen::height();
  ~ScreenGuard() { Screen::SetSize(w, h); }
};

void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// One camera set-up per parameterised run: where it stands, how it is turned, its vertical field
// of view in degrees and the screen size in pixels.
struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
  float fov;
  int width, height;
};

class CameraProjection : public ::testing::TestWithParam<Pose> {
 protected:
  testing_support::TestWorld w;
  ScreenGuard guard;
  // The guard member has already saved the old size by the time this resizes the screen. The
  // returned camera belongs to an object made in `w`, so use it only while the fixture lives.
  Camera* Make(const Pose& p) {
    Screen::SetSize(p.width, p.height);
    GameObject* go = w.Make("cam");
    go->transform().SetPosition(p.position);
    go->transform().SetEulerAngles(p.euler);
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = p.fov;
    return cam;
  }
};

TEST_P(CameraProjection, WorldScreenWorldRoundTrips) {
  Camera* cam = Make(GetParam());
  // These are camera-local points, all with positive z, so each lies in front of the camera
  // whatever the pose.
  const Vec3 points[] = {{0, 0, 5}, {1.5f, -0.7f, 12}, {-3, 2, 40}, {0.2f, 0.1f, 0.5f}};
  for (Vec3 local : points) {
    Vec3 world = cam->transform().TransformPoint(local);
    Vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, local.z, 1e-3f) << "z is the distance along the camera's forward axis";
    // The tolerance grows with depth because the same error on screen covers more world further
    // away: 0.001 at z = 0.5, but 0.08 at z = 40.
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f * local.z, GetParam().name);
    // A ray through the screen point passes through the world point.
    Ray ray = cam->ScreenPointToRay(screen);
    Vec3 toPoint = world - ray.origin;
    // The cross product of two unit vectors has the sine of their angle as its length, so zero
    // means parallel. It is also zero for opposite directions, which the dot product check below
    // rules out.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, math::Normalize(toPoint))), 0.0f, 1e-3f)
        << GetParam().name;
    EXPECT_GT(glm::dot(ray.direction, toPoint), 0.0f);
  }
  // The reverse trip starts from the screen, using two opposite corners and an inner point; z is
  // the distance to unproject to.
  for (Vec3 screen : {Vec3(0, 0, 3), Vec3(GetParam().width, GetParam().height, 7), Vec3(100, 300, 20)}) {
    Vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen));
    ExpectNear(back, screen, 0.05f, GetParam().name);
  }
}

TEST_P(CameraProjection, AxesLandOnTheScreenAsSeen) {
  const Pose& p = GetParam();
  Camera* cam = Make(p);
  const Transform& t = cam->transform();
  Vec3 centre = cam->WorldToScreenPoint(t.position() + t.forward() * 10.0f);
  EXPECT_NEAR(centre.x, p.width * 0.5f, 0.01f);
  EXPECT_NEAR(centre.y, p.height * 0.5f, 0.01f);
  // +X of the camera is to the right of the screen, +Y is up (origin lower left).
  EXPECT_GT(cam->WorldToScreenPoint(t.position() + t.forward() * 10.0f + t.right()).x, centre.x);
  EXPECT_GT(cam->WorldToScreenPoint(t.position() + t.forward() * 10.0f + t.up()).y, centre.y);
  // The vertical field of view spans the screen height exactly.
  float half = std::tan(p.fov * 0.5f * math::kDeg2Rad) * 10.0f;
  // With a 60 degree field of view, half is tan(30°) * 10, about 5.77 units, and a point that far
  // up must land on the top edge.
  Vec3 top = cam->WorldToScreenPoint(t.position() + t.forward() * 10.0f + t.up() * half);
  EXPECT_NEAR(top.y, static_cast<float>(p.height), 0.05f);
  // Behind the camera reads as a negative distance.
  EXPECT_LT(cam->WorldToScreenPoint(t.position() - t.forward() * 3.0f).z, 0.0f);
  // The centre ray is the camera's forward axis.
  Ray ray = cam->ScreenPointToRay({p.width * 0.5f, p.height * 0.5f, 0});
  ExpectNear(ray.direction, t.forward(), 1e-4f, p.name);
}

// The poses mix portrait and landscape screens with turns about none, one, two and three axes. The
// lambda turns each pose's name into the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Poses, CameraProjection,
                         ::testing::Values(Pose{"identity", {0, 0, 0}, {0, 0, 0}, 60, 540, 960},
                                           Pose{"runner", {0, 4, -7}, {20, 0, 0}, 55, 540, 960},
                                           Pose{"turned", {3, 1, 2}, {-10, 135, 0}, 40, 1080, 1920},
                                           Pose{"rolled", {-2, 5, 9}, {5, -60, 30}, 75, 960, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, IsTheEnabledCameraTaggedMainCamera) {
  testing_support::TestWorld w;
  GameObject* other = w.Make("Other");
  other->AddComponent<Camera>();
  // An enabled camera without the tag does not count, even when it is the only one.
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* mainObj = w.Make("Main");
  mainObj->SetTag("MainCamera");
  auto* cam = mainObj->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  // The other camera was added first, so only the lower depth can bring this one to the front.
  cam->depth = -1;
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.front(), cam) << "lower depth draws first";
}

}  // namespace
}  // namespace engine
