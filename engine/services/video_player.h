// The platform's video player, as a stand-in without a codec: a clip is a
// named still from the sprite library ("sprite:cp_clip_1"), shown on the
// player's target image (the Image on its own object unless set) while it
// plays. Every operation is recorded in calls(), in order: "clip <name>",
// "mute <track> <true|false>", "play", "stop" (tests read them).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {

class Image;

using VideoClip = std::shared_ptr<const Sprite>;

class VideoPlayer : public Component {
 public:
  VideoClip clip;          // authored
  Ref<Image> targetImage;  // authored; the Image on this object when unset

  void SetClip(VideoClip c);
  void SetDirectAudioMute(int track, bool mute);
  bool IsAudioTrackMuted(int track) const;
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

  const std::vector<std::string>& calls() const { return calls_; }

  static void Describe(Fields<VideoPlayer>& f);

 private:
  Image* Target() const;
  void ShowStill();

  bool playing_ = false;
  std::vector<int> mutedTracks_;
  std::vector<std::string> calls_;
};

}  // namespace engine
