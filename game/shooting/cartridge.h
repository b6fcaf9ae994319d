// The magazine of the reload mode, persisted under "BulletNum". Each shot
// spends a bullet breatheDelay after PlayShoot (in the reload mode only);
// the reload timer gives one back per completed period and a rewarded reload
// several, never beyond the equipped rifle's capacity. In the reload mode
// the magazine follows the Timer on "RestReloadTime" (found also while that
// object is inactive) from onCreate on, before the timer's first reckoning. On the first launch
// the magazine is filled to that capacity ("prefColdStartReload").
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace quorl {

class Bullet;
class RifleSaver;
class GameMode;

class Cartridge : public GameBehaviour {
 public:
  static inline const std::string prefBulletNum = "BulletNum";
  static inline const std::string prefColdStartReload = "prefColdStartReload";

  // Authored: the count written when the stored one is missing.
  int primaryCapacity = 12;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnPlayShoot() override;

  // Bullets in the magazine; a missing key is first written as
  // primaryCapacity.
  int BulletNum() const;
  engine::Observable<int> bulletNumChangeAsObservable() const { return bulletNumChangeStream.AsObservable(); }
  // Adds bullets up to the capacity; nothing (and no event) when full.
  void ReloadBullet(int num);
  void SetCapacity(int capacity);
  int Capacity() const { return capacity; }
  // The reload timer's period completed reloadNum times: one bullet each.
  void OnReloadTimerComplete(int reloadNum);
  static inline const char* reloadTimerObject = "RestReloadTime";

  static void Describe(engine::Fields<Cartridge>& f);

 private:
  void SetBulletNum(int value);
  void ReloadColdStart();
  void FollowReloadTimer();
  void TransferBullet();
  bool IsReloadMode() const;

  engine::Ref<Bullet> bullet;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<GameMode> gameMode;
  int capacity = 15;
  engine::EventStream<int> bulletNumChangeStream;
  engine::Subscription reloadTimerDisposable;
};

}  // namespace quorl
