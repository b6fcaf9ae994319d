/*
 * Switches a scene object on and off and reads what its AudioSource did from the recording back
 * end. The Audio is installed before the component can need it, and the engine is ticked by hand
 * so that loop passes fall at known times.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

TEST(AudioSource, PlaysItsClipOnItsChannelWhileItsObjectIsActive) {
  Engine engine;
  Audio& audio = InstallAudio(engine, AudioBackendKind::Recording);
  WavData wav;
  wav.samples.assign(22050, 0);
  audio.AddClip("bgm", wav);

  SceneObject* object = engine.CreateScene("test")->CreateObject("BGM");
  // Inactive while the fields are filled in, because onEnable reads them once; SetActive(true)
  // then sees the final values.
  object->SetActive(false);
  AudioSource* source = object->AddComponent<AudioSource>();
  source->channelName = "music";
  source->clip = SoundName{"bgm"};
  source->loop = true;
  source->playOnEnable = true;
  source->volume = 0.5f;
  object->SetActive(true);
  for (int i = 0; i < 80; ++i) engine.Tick(1.0f / 60);  // 1.33 s: passes begin at 0, 0.5 and 1.0

  EXPECT_EQ(&source->channel(), &audio.music());
  const auto plays = audio.recorder()->PlaysOf("bgm");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].channel, "music");
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(plays[0].passes, 3);
  EXPECT_FLOAT_EQ(plays[0].gain, 0.5f);

  object->SetActive(false);
  // PlaysOf returns copies, so the list has to be fetched again to see the stop.
  EXPECT_TRUE(audio.recorder()->PlaysOf("bgm")[0].stopped);
  EXPECT_FALSE(audio.music().isPlaying());
}

// Relies on the defaults: the channel is "effects" and playOnEnable is false.
TEST(AudioSource, WithoutPlayOnEnableItOnlyNamesAChannel) {
  Engine engine;
  Audio& audio = InstallAudio(engine, AudioBackendKind::Recording);
  SceneObject* object = engine.CreateScene("test")->CreateObject("Effects");
  AudioSource* source = object->AddComponent<AudioSource>();
  engine.Tick(1.0f / 60);
  EXPECT_EQ(&source->channel(), &audio.effects());
  object->SetActive(false);
  EXPECT_TRUE(audio.recorder()->plays().empty());
}

}  // namespace
}  // namespace engine
