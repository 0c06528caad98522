// The sound service: playlist order, the per-frame advance, effects by
// name, mixer levels on the first frame, and the music buttons.
#include "game/audio/audio_controller.h"

#include <gmock/gmock.h>

#include <set>

#include "engine/core/random.h"
#include "game/audio/playlist_buttons.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

using game::AudioController;

// Plays short generated clips through the audio controller and an audio engine with a null device,
// then checks which clip each source holds and whether it is playing. The clips have known
// lengths, so frame counts decide when one ends: a 1 s track lasts 60 frames. SetUp wires the
// whole object tree before waking it, and the tests then drive the controller by action names,
// preferences and frames. The current track number is static, so it is reset for every test.
AudioClipPtr Tone(const std::string& name, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kAudioMixRate), 0.1f);
  return std::make_shared<AudioClip>(name, 1, kAudioMixRate, std::move(samples));
}

class AudioControllerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.AddSystem(audio);
    // Left alone, this would still hold the track of the previous test. -1 means that no track has
    // been chosen yet.
    AudioController::CurrentTrackNumber = -1;
    World& w = engine.world();
    // Kept dormant until the sources, clips and mixer groups below are assigned, so the controller
    // doesn't wake half wired.
    GameObject& root = w.CreateDormant("AudioController");
    ctl = &root.AddComponent<AudioController>();
    ctl->SFX_AudioSource = &w.CreateObject("Sfx", &root.transform()).AddComponent<AudioSource>();
    ctl->BtnClick_AudioSource = &w.CreateObject("Click", &root.transform()).AddComponent<AudioSource>();
    ctl->BtnClick_AudioSource->clip = Tone("click", 0.1);
    ctl->PlaylistAudioSource = &w.CreateObject("Music", &root.transform()).AddComponent<AudioSource>();
    ctl->AchievementClip = Tone("achievement", 1.0);
    ctl->ErrorClip = Tone("error", 0.5);
    // Each clip is named after its index, which lets a test compare the clip on the source with
    // the track number.
    ctl->BgTracks = {Tone("t0", 1.0), Tone("t1", 1.0), Tone("t2", 1.0)};
    ctl->MasterAMG = {true, AudioGroup::Master};
    ctl->MusicAMG = {true, AudioGroup::Music};
    ctl->SfxAMG = {true, AudioGroup::Sfx};
    w.WakeHierarchy(root);
  }
  // The audio engine is a member of this fixture and is destroyed before the base class's members,
  // so the engine must let go of it first.
  void TearDown() override { engine.RemoveSystem(audio); }
  // Gives an empty name when the source has no clip yet, so a test can compare without checking
  // for null.
  std::string MusicClip() const {
    auto c = ctl->PlaylistAudioSource->clip;
    return c ? c->Name() : "";
  }

  AudioEngine audio{AudioDeviceRequest::Null};
  AudioController* ctl = nullptr;
};

TEST_F(AudioControllerTest, SequentialOrderWrapsBothWays) {
  struct Case {
    int from;
    const char* action;
    int to;
  };
  // From -1, next gives the first track and previous gives the last one, 2, instead of counting
  // down to -2. From 2, next wraps to 0, and from 0, previous wraps to 2.
  const Case cases[] = {{-1, "NextTrack", 0},    {-1, "PreviousTrack", 2}, {2, "NextTrack", 0},
                        {0, "PreviousTrack", 2}, {1, "NextTrack", 2},      {1, "PreviousTrack", 0}};
  Prefs::SetString("PlaylistRandom", "No");
  for (const Case& c : cases) {
    // Setting the number directly puts each case at its start without playing the tracks in
    // between.
    AudioController::CurrentTrackNumber = c.from;
    ctl->PlaylistControl(c.action);
    EXPECT_EQ(AudioController::CurrentTrackNumber, c.to) << c.from << " " << c.action;
    EXPECT_EQ(MusicClip(), "t" + std::to_string(c.to));
    EXPECT_TRUE(ctl->PlaylistAudioSource->isPlaying());
  }
}

TEST_F(AudioControllerTest, RandomOrderDrawsAnyTrackEvenTheSame) {
  Prefs::SetString("PlaylistRandom", "Yes");
  // A fixed seed makes the sequence of draws the same on every run. In 60 draws from three tracks,
  // all of them should turn up and about a third of the draws should repeat the track before.
  Random::Seed(7);
  std::set<int> seen;
  bool repeated = false;
  for (int i = 0; i < 60; ++i) {
    const int before = AudioController::CurrentTrackNumber;
    // Both actions are used because direction has no meaning in random order: each one simply
    // draws a track.
    ctl->PlaylistControl(i % 2 ? "PreviousTrack" : "NextTrack");
    const int now = AudioController::CurrentTrackNumber;
    ASSERT_GE(now, 0);
    ASSERT_LT(now, 3);
    seen.insert(now);
    // The first draw can't count as a repeat, since the number before it is -1.
    repeated |= now == before;
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(repeated);
}

TEST_F(AudioControllerTest, PlayingAdvancesAtTheEndOfATrackStoppedDoesNot) {
  Prefs::SetString("PlaylistRandom", "No");
  Frames();
  // Play only changes the state. The per-frame check then sees a playing state with a silent
  // source and moves on to the next track, which from -1 is track 0.
  ctl->PlaylistControl("Play");  // no track yet: the next frame picks track 0
  Frames();
  EXPECT_EQ(AudioController::CurrentTrackNumber, 0);
  Frames(61);  // track 0 (1 s) ends, track 1 follows
  EXPECT_EQ(AudioController::CurrentTrackNumber, 1);
  ctl->PlaylistControl("Stop");
  EXPECT_EQ(ctl->PlaylistState, "Stop");
  EXPECT_FALSE(ctl->PlaylistAudioSource->isPlaying());
  // An explicit choice plays even while the state is Stop, but the state stays as it was. When
  // track 2 ends within the 70 frames, nothing follows it, so the number is still 2 and the source
  // is silent.
  ctl->PlaylistControl("NextTrack");  // plays once while stopped
  EXPECT_TRUE(ctl->PlaylistAudioSource->isPlaying());
  Frames(70);
  EXPECT_EQ(AudioController::CurrentTrackNumber, 2);
  EXPECT_FALSE(ctl->PlaylistAudioSource->isPlaying());
  ctl->PlaylistControl("Rewind");  // unknown: nothing
  EXPECT_EQ(ctl->PlaylistState, "Stop");
}

TEST_F(AudioControllerTest, EffectsByName) {
  ctl->PlaySFX("Achievement");
  EXPECT_TRUE(ctl->SFX_AudioSource->isPlaying());
  ctl->PlaySFX("BtnClick");  // a click cuts the effect off
  EXPECT_FALSE(ctl->SFX_AudioSource->isPlaying());
  EXPECT_TRUE(ctl->BtnClick_AudioSource->isPlaying());
  ctl->PlaySFX("Error");
  // The error clip lasts 0.5 s, or 30 frames, so 40 frames take the source past its end.
  Frames(40);
  EXPECT_FALSE(ctl->SFX_AudioSource->isPlaying());
  // An unknown name leaves the clip on the source unchanged but still starts it, so the error
  // sound is heard again.
  ctl->PlaySFX("Not An Effect");  // replays the last clip
  EXPECT_TRUE(ctl->SFX_AudioSource->isPlaying());
  EXPECT_EQ(ctl->SFX_AudioSource->clip->Name(), "error");
  ctl->PlaySFX("achievement");  // names are exact
  EXPECT_EQ(ctl->SFX_AudioSource->clip->Name(), "error");
}

TEST_F(AudioControllerTest, TheFirstFrameAppliesTheStoredLevels) {
  // The levels are stored after SetUp has woken the controller, so they can take effect only if it
  // reads them on its first frame. The three values differ, which would expose a mix-up between
  // groups.
  Prefs::SetFloat("MasterVolume", -3.0f);
  Prefs::SetFloat("MusicVolume", -15.0f);
  Prefs::SetFloat("SfxVolume", -80.0f);
  Frames();
  float master = 1, music = 1, sfx = 1;
  ASSERT_TRUE(AudioMixer::GetFloat("MasterEx", master));
  ASSERT_TRUE(AudioMixer::GetFloat("MusicEx", music));
  ASSERT_TRUE(AudioMixer::GetFloat("SfxEx", sfx));
  EXPECT_EQ(master, -3.0f);
  EXPECT_EQ(music, -15.0f);
  EXPECT_EQ(sfx, -80.0f);
}

TEST_F(AudioControllerTest, ALaterCopyDestroysItselfAndKeepsTheTrack) {
  // A value other than the initial -1, so a copy that reset the shared number while waking would
  // be caught.
  AudioController::CurrentTrackNumber = 2;
  GameObject& copy = engine.world().CreateObject("AudioController (2)");
  // The object is already active, so the copy wakes and destroys itself inside this call. The
  // reference to it must not be used afterwards.
  copy.AddComponent<AudioController>();
  EXPECT_EQ(engine.world().FindByPath("AudioController (2)"), nullptr);
  EXPECT_EQ(&AudioController::Instance(), ctl);
  EXPECT_EQ(AudioController::CurrentTrackNumber, 2);
}

TEST_F(AudioControllerTest, ABareControllerWithNoTracksDoesNothing) {
  // With no tracks there is no valid index to wrap to, so the number has to stay at -1 through
  // direct actions and frames alike.
  ctl->BgTracks.clear();
  ctl->PlaylistControl("Play");
  ctl->PlaylistControl("NextTrack");
  Frames(3);
  EXPECT_EQ(AudioController::CurrentTrackNumber, -1);
}

TEST_F(AudioControllerTest, MusicButtonsSwitchAndStoreTheState) {
  GameObject& playing = engine.world().CreateObject("PlayingBtn");
  GameObject& stopped = engine.world().CreateObject("StopedBtn");
  Prefs::SetString("PlaylistRandom", "No");
  // The action names the button that was pressed, not the state wanted. Pressing the one shown
  // while music plays stops the music and swaps the buttons, and "Stop" does the reverse.
  game::PlaylistBtnClick("Play", &playing, &stopped);
  EXPECT_FALSE(playing.activeSelf());
  EXPECT_TRUE(stopped.activeSelf());
  EXPECT_EQ(Prefs::GetString("IsPlayingPlaylist"), "No");
  EXPECT_EQ(ctl->PlaylistState, "Stop");
  game::PlaylistBtnClick("Stop", &playing, &stopped);
  EXPECT_TRUE(playing.activeSelf());
  EXPECT_EQ(Prefs::GetString("IsPlayingPlaylist"), "Yes");
  EXPECT_EQ(ctl->PlaylistState, "Playing");
  // No frame has run since playback was switched on, so the number is still -1 and next leads to
  // 0.
  game::PlaylistBtnClick("NextTrack", &playing, &stopped);
  EXPECT_EQ(AudioController::CurrentTrackNumber, 0);
  game::PlaylistBtnClick("Pause", &playing, &stopped);  // nothing
  EXPECT_TRUE(playing.activeSelf());
  // Changes the stored choice behind the controller's back, to show that this function only picks
  // the visible button.
  Prefs::SetString("IsPlayingPlaylist", "No");
  game::ShowPlaylistButtonsFromPreference(&playing, &stopped);
  EXPECT_FALSE(playing.activeSelf());
  EXPECT_EQ(ctl->PlaylistState, "Playing");  // playback is not touched
}

}  // namespace
}  // namespace dm::test
