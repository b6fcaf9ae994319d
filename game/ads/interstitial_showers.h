// How often an offered interstitial is really shown. Each shower asks the ads
// facade for an ad when its rule says so; only the ad's close moves the rule
// on (an ad that was not ready, was refused or failed to display leaves it
// where it was, so the next offer tries again). Every close logs the analytics
// event "ads_interstitial_" + key with value 1. Nothing is stored: each launch
// starts afresh.
//
//   TryInterstitialShower    an ad at every n-th offer, n from showOnTry in turn
//                            ([3, 2]: the 3rd, 5th, 8th, 10th ... offer). An
//                            offer without a ready ad still counts down, so
//                            leftTry may go below 0; the first offer with an
//                            ad then shows it. An empty list is logged and
//                            read as [1].
//   TimeInterstitialShower   an ad when |showOnTime| seconds of real time
//                            have passed since the last close (or creation);
//                            a negative showOnTime also shows at the first
//                            check. The game's code never checks it: a scene
//                            wires CheckTimeAndShow to its trigger.
//   PatternInterstitialShower the k-th offer (the caller counts) shows when
//                            show[k mod length] is on; an empty pattern shows
//                            every time. A negative k counts from the end.
//
// The remote variants take their parameter from the remote settings at every
// completed fetch (and at onStart when one has completed already): the time
// shower the int under `key` (0 when absent: every check shows), the pattern
// shower the text under `key` with every blank removed, split at commas, one
// flag per part, on unless the part is exactly "0" (" 0 , 1,,0" is
// [off, on, on, off]; an absent key, one empty part, is always on). Until the
// first fetch the authored value applies.
#pragma once

#include <string>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

// Patterns are authored as JSON arrays of bools.
template <>
struct engine::FieldCodec<std::vector<bool>> {
  static void Read(const FieldNode& n, FieldContext& c, std::vector<bool>& out) {
    if (n.kind() != FieldNode::Kind::Array) {
      c.Error(n, "an array");
      return;
    }
    out.assign(n.size(), false);
    for (size_t i = 0; i < n.size(); ++i) {
      bool flag = false;
      FieldCodec<bool>::Read(*n.At(i), c, flag);
      out[i] = flag;
    }
  }
};

namespace Orvo::Third {

class TryInterstitialShower : public engine::Component {
 public:
  // Authored.
  std::string key;
  std::vector<int> showOnTry{1};

  int LeftTry() const { return leftTry; }
  int ShowOnTryCursor() const { return showOnTryCursor; }

  // One offer without a ready ad.
  void AddTry();
  // One offer with a ready ad: shows it when the countdown is through.
  void AddTryAndShow();
  // Restarts the current countdown without moving on.
  void ResetTry();

  void onCreate() override;

  static void Describe(engine::Fields<TryInterstitialShower>& f);

 private:
  void OnClose();
  int Entry(int cursor) const;

  int showOnTryCursor = 0;
  int leftTry = 1;
};

class TimeInterstitialShower : public engine::Component {
 public:
  // Authored.
  std::string key;
  int showOnTime = 0;

  // |showOnTime| minus the whole seconds since the last close; never overflows.
  int LeftTime() const;
  bool ReserveColdShow() const { return reserveColdShow; }
  void CheckTimeAndShow();
  void Reset();

  void onCreate() override;

  static void Describe(engine::Fields<TimeInterstitialShower>& f);

 protected:
  void SetShowOnTime(int seconds);

 private:
  void OnClose();

  bool reserveColdShow = false;
  float lastShowtime = 0;
};

class PatternInterstitialShower : public engine::Component {
 public:
  // Authored.
  std::string key;
  std::vector<bool> show;

  void Show(int showIndex);
  // Whether offer `showIndex` shows an ad.
  bool IsOn(int showIndex) const;

  static void Describe(engine::Fields<PatternInterstitialShower>& f);

  // The remote text's pattern.
  static std::vector<bool> ParsePattern(const std::string& text);

 private:
  void OnClose();
};

class RemoteTimeInterstitialShower final : public TimeInterstitialShower {
 public:
  void onStart() override;
  static void Describe(engine::Fields<RemoteTimeInterstitialShower>& f);

 private:
  void OnRemoteUpdate();
  engine::Subscription remoteDisposable;
};

class RemotePatternInterstitialShower final : public PatternInterstitialShower {
 public:
  void onStart() override;
  static void Describe(engine::Fields<RemotePatternInterstitialShower>& f);

 private:
  void OnRemoteUpdate();
  engine::Subscription remoteDisposable;
};

}  // namespace Orvo::Third
