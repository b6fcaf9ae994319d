/*
 * Stands in for video playback by putting the clip's sprite on an image. Play and a clip change
 * during playback both go through ShowStill, which looks up the target each time.
 */
#include "engine/services/video_player.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"

namespace engine {

void VideoPlayer::Describe(Fields<VideoPlayer>& f) {
  f("clip", &VideoPlayer::clip);
  f("targetImage", &VideoPlayer::targetImage);
}

void VideoPlayer::SetClip(VideoClip c) {
  clip = std::move(c);
  calls_.push_back("clip " + (clip ? clip->name : std::string("none")));
  // A null clip leaves the previous sprite in place, since ShowStill then does nothing.
  if (playing_) ShowStill();
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
  calls_.push_back("mute " + std::to_string(track) + (mute ? " true" : " false"));
  // Each track is listed at most once, so one unmute undoes repeated mutes.
  auto it = std::find(mutedTracks_.begin(), mutedTracks_.end(), track);
  if (mute && it == mutedTracks_.end()) mutedTracks_.push_back(track);
  if (!mute && it != mutedTracks_.end()) mutedTracks_.erase(it);
}

bool VideoPlayer::IsAudioTrackMuted(int track) const {
  return std::find(mutedTracks_.begin(), mutedTracks_.end(), track) != mutedTracks_.end();
}

void VideoPlayer::Play() {
  calls_.push_back("play");
  playing_ = true;
  ShowStill();
}

void VideoPlayer::Stop() {
  calls_.push_back("stop");
  // The image keeps the still; only the playing state ends.
  playing_ = false;
}

Image* VideoPlayer::Target() const { return targetImage ? targetImage.get() : GetComponent<Image>(); }

void VideoPlayer::ShowStill() {
  if (Image* image = Target(); image && clip) image->SetSprite(clip);
}

}  // namespace engine
