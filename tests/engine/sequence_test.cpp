// Timed sequences and scheduled calls: waits in scaled and real time, frame
// waits, conditions, stopping by name, ends on disable/deactivate/destroy.
#include <gmock/gmock.h>

#include "engine/core/time.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;

// Runs coroutines and scheduled calls on a component and checks, through the call log and frame
// counts, when they resume and what ends them. The coroutines here mostly log a line before or
// after a wait. StartSequence runs one up to its first wait, and later frames carry it on, so a
// test starts it, steps frames and compares the log. Frames last a sixtieth of a second, so a wait
// of 1 s at normal speed takes 60 of them.
struct Sequencer : Recorder {
  // kind picks the one wait that is made, and seconds matters only for the two timed kinds. tag is
  // taken by value because the coroutine lives on after the call returns; a reference to a
  // temporary string would dangle after the first wait.
  Sequence Waits(WaitKind kind, float seconds, std::string tag) {
    Note(tag + " begin");
    if (kind == WaitKind::ScaledSeconds) co_await WaitForSeconds(seconds);
    if (kind == WaitKind::RealSeconds) co_await WaitForSecondsRealtime(seconds);
    if (kind == WaitKind::NextFrame) co_await NextFrame();
    if (kind == WaitKind::EndOfFrame) co_await WaitForEndOfFrame();
    Note(tag + " end");
  }
  Sequence Until(bool* flag) {
    // The flag is read through the pointer on later frames, so the bool has to outlive the
    // sequence.
    co_await WaitUntil([flag] { return *flag; });
    Note("until end");
  }
  Sequence Inner() {
    Note("inner begin");
    co_await NextFrame();
    Note("inner end");
  }
  Sequence Outer() {
    Note("outer begin");
    // The outer sequence goes on only after Inner has run to its end.
    co_await Inner();
    Note("outer end");
  }
  Sequence Throws() {
    co_await NextFrame();
    // Thrown after a wait, so the error comes up while a frame runs and not inside StartSequence.
    throw std::runtime_error("boom");
  }
  Sequence StopsItself() {
    Note("self begin");
    // Works only if the sequence was started under this same name. The stop does not cut off the
    // running step: the code goes on to the next co_await and is not resumed from there.
    StopSequence("Self");
    co_await NextFrame();
    Note("self never");
  }
};

// Starts an end-of-frame wait from Update in frame 3 (its second frame).
struct Starter : Component {
  DM_COMPONENT(Starter)
 public:
  Sequencer* target = nullptr;
  void Update() override {
    if (Time::FrameCount() == 3) target->StartSequence("E", target->Waits(WaitKind::EndOfFrame, 0, "e"));
  }
};

class SequenceTest : public EngineTest {
 protected:
  Sequencer& Make() {
    GameObject& go = world().CreateObject("S");
    Sequencer& s = go.AddComponent<Sequencer>();
    // Leaves Update and LateUpdate out of the log, so tests can list exactly the lines their
    // sequences write.
    s.recordFrames = false;
    Frames();  // past Start
    TakeLog();
    return s;
  }
  // Runs until `text` is logged; the number of frames it took, or -1.
  int FramesUntil(const std::string& text, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames();
      // The log is searched without being emptied, so a line already there would count as found in
      // frame 1. Clear the log before starting the sequence.
      for (auto& e : CallLog())
        if (e == text) return i;
    }
    return -1;
  }
};

TEST_F(SequenceTest, FirstStepRunsAtOnce) {
  Sequencer& s = Make();
  s.StartSequence("A", s.Waits(WaitKind::NextFrame, 0, "a"));
  EXPECT_THAT(TakeLog(), ElementsAre("r:a begin"));
  Frames();
  EXPECT_THAT(TakeLog(), ElementsAre("r:a end"));
  EXPECT_FALSE(s.IsSequenceRunning("A"));
}

TEST_F(SequenceTest, WaitsUnderTimeScales) {
  struct Case {
    WaitKind kind;
    float scale;
    int expectedFrames;  // -1: still waiting after 600 frames (10 s)
  };
  // At scale 0.5, one scaled second takes 2 s, or 120 frames. At 0.0001, the 600 frames add up to
  // only 0.001 scaled seconds, so the wait is still far from over. Real-time waits take 60 frames
  // even at scale 0, and a frame wait ignores the scale too.
  const Case cases[] = {
      {WaitKind::ScaledSeconds, 1.0f, 60},    {WaitKind::ScaledSeconds, 0.5f, 120}, {WaitKind::ScaledSeconds, 0.0f, -1},
      {WaitKind::ScaledSeconds, 0.0001f, -1}, {WaitKind::RealSeconds, 1.0f, 60},    {WaitKind::RealSeconds, 0.0f, 60},
      {WaitKind::NextFrame, 0.0f, 1},
  };
  for (const Case& c : cases) {
    CallLog().clear();
    Sequencer& s = Make();
    Time::SetTimeScale(c.scale);
    s.StartSequence("W", s.Waits(c.kind, 1.0f, "w"));
    EXPECT_EQ(FramesUntil("r:w end", 600), c.expectedFrames)
        << "kind " << static_cast<int>(c.kind) << " scale " << c.scale;
    // Also ends the waits that never finish, so they cannot run on into the next case.
    world().DestroyImmediate(s.gameObject());
    Time::SetTimeScale(1.0f);
  }
}

TEST_F(SequenceTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  engine.time().fixedDeltaTime = 1.0f;  // no physics steps in these frames
  GameObject& go = world().CreateObject("S");
  Sequencer& s = go.AddComponent<Sequencer>();
  Frames();
  TakeLog();
  go.AddComponent<Starter>().target = &s;
  Frames();
  EXPECT_THAT(TakeLog(), ElementsAre("r:Update", "r:LateUpdate"));  // Starter starts this frame
  // This is frame 3, in which Starter acts: the Sequencer's own Update comes first, then Starter's
  // Update starts the wait, and the sequence resumes after LateUpdate without needing another
  // frame.
  Frames();
  EXPECT_THAT(TakeLog(), ElementsAre("r:Update", "r:e begin", "r:LateUpdate", "r:e end"));
}

TEST_F(SequenceTest, WaitUntilTestsFromTheNextFrame) {
  Sequencer& s = Make();
  bool flag = true;
  // The flag is already true, yet the condition is not tested at the start, so nothing is logged
  // until a frame has run.
  s.StartSequence("U", s.Until(&flag));
  EXPECT_TRUE(TakeLog().empty());
  Frames();
  EXPECT_THAT(TakeLog(), ElementsAre("r:until end"));
  flag = false;
  s.StartSequence("U", s.Until(&flag));
  Frames(5);
  EXPECT_TRUE(TakeLog().empty());
  flag = true;
  Frames();
  EXPECT_THAT(TakeLog(), ElementsAre("r:until end"));
}

TEST_F(SequenceTest, StopByNameEndsEveryCopy) {
  Sequencer& s = Make();
  s.StartSequence("X", s.Waits(WaitKind::ScaledSeconds, 1, "x1"));
  // Starting under a name already in use does not replace the first copy; both run side by side
  // until the stop by name ends them together.
  s.StartSequence("X", s.Waits(WaitKind::ScaledSeconds, 1, "x2"));
  s.StartSequence("Y", s.Waits(WaitKind::ScaledSeconds, 1, "y"));
  TakeLog();
  s.StopSequence("X");
  EXPECT_FALSE(s.IsSequenceRunning("X"));
  // 70 frames go past the 60 that all three waits need, so a copy that was still running would
  // have logged its end.
  Frames(70);
  EXPECT_THAT(TakeLog(), ElementsAre("r:y end"));
}

TEST_F(SequenceTest, SequencesEndWhenTheirOwnerGoesAway) {
  enum class How { Disable, Deactivate, DeactivateParent, Destroy, DestroyImmediate };
  for (How how : {How::Disable, How::Deactivate, How::DeactivateParent, How::Destroy, How::DestroyImmediate}) {
    GameObject& parent = world().CreateObject("P");
    GameObject& go = world().CreateObject("S", &parent.transform());
    Sequencer& s = go.AddComponent<Sequencer>();
    s.recordFrames = false;
    s.StartSequence("W", s.Waits(WaitKind::ScaledSeconds, 0.05f, "w"));  // due in frame 3
    TakeLog();
    switch (how) {
      case How::Disable:
        // Switching off the component alone is enough to end its sequences, even though its object
        // stays active.
        s.SetEnabled(false);
        break;
      case How::Deactivate:
        go.SetActive(false);
        break;
      case How::DeactivateParent:
        parent.SetActive(false);
        break;
      case How::Destroy:
        world().Destroy(go);
        break;
      case How::DestroyImmediate:
        world().DestroyImmediate(go);
        break;
    }
    // Goes well past frame 3, where the 0.05 s wait would have ended.
    Frames(10);
    for (auto& e : TakeLog()) EXPECT_NE(e, "r:w end") << "case " << static_cast<int>(how);
    EXPECT_EQ(world().RunningSequenceCount(), 0u) << "case " << static_cast<int>(how);
    // Takes the child with it in the cases where it is still there, so each round starts without
    // leftovers.
    world().DestroyImmediate(parent);
  }
}

TEST_F(SequenceTest, InnerSequenceRunsInsideTheOuterOne) {
  Sequencer& s = Make();
  s.StartSequence("O", s.Outer());
  EXPECT_THAT(TakeLog(), ElementsAre("r:outer begin", "r:inner begin"));
  Frames();
  // Both ends fall in one frame: handing control back to the outer sequence costs no extra frame.
  EXPECT_THAT(TakeLog(), ElementsAre("r:inner end", "r:outer end"));
  s.StartSequence("O", s.Outer());
  s.StopSequence("O");  // stopping the outer stops the inner too
  Frames(2);
  EXPECT_THAT(TakeLog(), ElementsAre("r:outer begin", "r:inner begin"));
  EXPECT_EQ(world().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, AnErrorEndsOnlyThatSequence) {
  Log::SetQuiet(true);
  Sequencer& s = Make();
  s.StartSequence("T", s.Throws());
  s.StartSequence("W", s.Waits(WaitKind::NextFrame, 0, "w"));
  // Both sequences are due in this frame; the exception ends T, and W still reaches its end.
  Frames();
  Log::SetQuiet(false);
  EXPECT_THAT(TakeLog(), ElementsAre("r:w begin", "r:w end"));
  EXPECT_FALSE(s.IsSequenceRunning("T"));
}

TEST_F(SequenceTest, ASequenceStoppingItselfEndsAtItsNextWait) {
  Sequencer& s = Make();
  s.StartSequence("Self", s.StopsItself());
  Frames(2);
  EXPECT_THAT(TakeLog(), ElementsAre("r:self begin"));
  EXPECT_FALSE(s.IsSequenceRunning("Self"));
}

TEST_F(SequenceTest, NoSequenceStartsOnAnInactiveObject) {
  Log::SetQuiet(true);
  Sequencer& s = Make();
  s.gameObject().SetActive(false);
  // A refused start returns false and leaves nothing running that could wake up later.
  EXPECT_FALSE(s.StartSequence("W", s.Waits(WaitKind::NextFrame, 0, "w")));
  Log::SetQuiet(false);
  EXPECT_EQ(world().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, ScheduledCallsRunInScaledTimeAndCancel) {
  Sequencer& s = Make();
  int calls = 0;
  // Once adds 1 and Tick adds 100, so a single number shows how often each has run. Both lambdas
  // hold calls by reference, so it must outlive them.
  s.Invoke("Once", 0.5f, [&] { ++calls; });
  s.InvokeRepeating("Tick", 0.1f, 0.1f, [&] { calls += 100; });
  s.Invoke("Ping", 0.2f);  // a registered handler by name
  Frames(12);              // 0.2 s
  // Tick ran at 0.1 s and 0.2 s, giving 200, while Once is not due before 0.5 s.
  EXPECT_EQ(calls, 200);
  EXPECT_THAT(TakeLog(), ElementsAre("r:Ping"));
  s.CancelInvoke("Tick");
  EXPECT_FALSE(s.IsInvoking("Tick"));
  EXPECT_TRUE(s.IsInvoking("Once"));
  Time::SetTimeScale(0.0f);
  Frames(60);
  EXPECT_EQ(calls, 200);  // paused: nothing due
  Time::SetTimeScale(1.0f);
  // Once had 0.3 s left when the pause began, and the paused frames did not count. These 30 frames
  // (0.5 s) go past it, and the cancelled Tick adds nothing, so the total is 201.
  Frames(30);
  EXPECT_EQ(calls, 201);
}

}  // namespace
}  // namespace dm::test
