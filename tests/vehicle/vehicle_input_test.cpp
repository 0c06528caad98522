// Driver input from the keyboard and from the phone controls in each mode.
#include "packages/vehicle/vehicle_input.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "packages/vehicle/vehicle_settings.h"

namespace dm::vehicle {
namespace {

// Starts each test from no keys, default settings and idle phone controls, because all of these
// are global state. The screen is 1000 wide, which the tilt numbers below rely on.
class VehicleInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(1000, 600);
    MobileControls::Instance() = {};
    VehicleSettings::Instance() = {};
  }
  void TearDown() override { Input::Reset(); }
  void Key(dm::Key k, bool down) { Input::Feed(KeyEvent{k, 0, down, false, 0}); }
  VehicleInput in;
};

TEST_F(VehicleInputTest, KeysDrivePedalsAndSteeringEasesIn) {
  Key(dm::Key::W, true);
  Key(dm::Key::D, true);
  DriverInput d = in.Read(0.02f);
  EXPECT_EQ(d.throttle, 1.0f);
  EXPECT_GT(d.steer, 0.0f);
  EXPECT_LT(d.steer, 0.1f);  // not all at once
  // 50 reads of 0.02 are one second, enough to reach full lock; the same span brings it back to
  // zero after D is released.
  for (int i = 0; i < 50; ++i) d = in.Read(0.02f);
  EXPECT_FLOAT_EQ(d.steer, 1.0f);
  Key(dm::Key::D, false);
  Key(dm::Key::Space, true);
  for (int i = 0; i < 50; ++i) d = in.Read(0.02f);
  EXPECT_FLOAT_EQ(d.steer, 0.0f);
  EXPECT_EQ(d.handbrake, 1.0f);
}

TEST_F(VehicleInputTest, PhoneControlsByMode) {
  VehicleSettings& s = VehicleSettings::Instance();
  MobileControls& m = MobileControls::Instance();
  s.mobileControllerEnabled = true;
  // The touch, wheel and pointer sources are all live with different values, so each mode has to
  // pick its own.
  m.gas = true;
  m.left = true;
  m.wheelSteer = 0.4f;
  struct Case {
    MobileController mode;
    float steer;
  };
  // 750 of 1000 maps to 2 * 0.75 - 1 = 0.5.
  Input::Feed(MouseMoveEvent{750, 300, 0, 0});  // three quarters across: tilted right
  for (const Case& c : {Case{MobileController::TouchScreen, -1.0f}, Case{MobileController::SteeringWheel, 0.4f},
                        Case{MobileController::Gyro, 0.5f}}) {
    s.mobileController = c.mode;
    // One read gives the full value: phone steering isn't eased in as the keys are.
    const DriverInput d = in.Read(0.02f);
    EXPECT_EQ(d.throttle, 1.0f);
    EXPECT_NEAR(d.steer, c.steer, 1e-5f) << static_cast<int>(c.mode);
  }
  // A device with an accelerometer tilts for real.
  Input::SetAcceleration({-0.2f, 0, -1}, true);
  // The mode is still Gyro from the last case. The pointer would give 0.5, so -0.44 comes from the
  // sensor: -0.2 times 2.2.
  EXPECT_NEAR(in.Read(0.02f).steer, -0.44f, 1e-5f);
}

TEST_F(VehicleInputTest, AnOverrideWinsUntilCleared) {
  Key(dm::Key::W, true);
  DriverInput o;
  o.brake = 0.5f;
  in.SetOverride(o);
  // The override replaces the whole input, so its default throttle of 0 hides the held W.
  EXPECT_EQ(in.Read(0.02f).throttle, 0.0f);
  EXPECT_EQ(in.Read(0.02f).brake, 0.5f);
  in.ClearOverride();
  // W was never released, so it counts again without a new key event.
  EXPECT_EQ(in.Read(0.02f).throttle, 1.0f);
}

}  // namespace
}  // namespace dm::vehicle
