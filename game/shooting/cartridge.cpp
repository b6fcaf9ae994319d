/*
 * Keeps the magazine's count in the preferences, not in a field: BulletNum reads it and repairs a
 * missing or negative value, while SetBulletNum clamps, stores and announces each change. A shot
 * goes from OnPlayShoot through a delayed call to TransferBullet; a refill goes from the timer
 * through OnReloadTimerComplete to ReloadBullet. Injection has to come before onCreate, which
 * needs the rifle store for the capacity and the game mode to decide whether to follow the timer.
 */
#include "game/shooting/cartridge.h"

#include <algorithm>
#include <cstdint>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/challenge/game_mode.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/bullet.h"
#include "game/shooting/sniper.h"
#include "lib/timer/timer.h"

namespace quorl {

namespace {
constexpr const char* kTransferBullet = "TransferBullet";
}

void Cartridge::Describe(engine::Fields<Cartridge>& f) { f("primaryCapacity", &Cartridge::primaryCapacity); }

void Cartridge::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  bullet = injector.Resolve<Bullet>();
  rifleSaver = injector.Resolve<RifleSaver>();
  gameMode = injector.Resolve<GameMode>();
}

void Cartridge::onCreate() {
  if (rifleSaver) {
    // Must precede the cold start, which fills to this value: a rifle holding 9 gives a first
    // magazine of 9, not 15.
    if (const Rifle* rifle = rifleSaver->SavedCurrentRifleRecord()) capacity = rifle->capacity;
  }
  ReloadColdStart();
  if (IsReloadMode()) FollowReloadTimer();
}

void Cartridge::FollowReloadTimer() {
  engine::SceneObject* object = engine::Scene::FindIncludingInactive(reloadTimerObject);
  auto* timer = object ? object->GetComponent<Orvo::Scheduler::Timer>() : nullptr;
  if (!timer) {
    engine::Log::Warningf("[ Cartridge ] no Timer on \"{}\"; only rewarded reloads refill the magazine",
                          reloadTimerObject);
    return;
  }
  reloadTimerDisposable =
      timer->onCompleteAsObservable().Subscribe([this](int reloadNum) { OnReloadTimerComplete(reloadNum); });
}

void Cartridge::ReloadColdStart() {
  if (engine::Prefs::GetBool(prefColdStartReload, false)) return;
  SetBulletNum(capacity);
  engine::Prefs::SetBool(prefColdStartReload, true);
}

int Cartridge::BulletNum() const {
  // This write and the repair below bypass SetBulletNum, so reading the count never emits a
  // change.
  if (!engine::Prefs::HasKey(prefBulletNum)) engine::Prefs::SetInt(prefBulletNum, primaryCapacity);
  const int stored = engine::Prefs::GetInt(prefBulletNum, primaryCapacity);
  if (stored >= 0) return stored;
  // No shot takes the magazine below empty.
  engine::Log::Warning(
      fmt::format("[ Cartridge ] stored {} {} is negative; the magazine reads as empty", prefBulletNum, stored));
  engine::Prefs::SetInt(prefBulletNum, 0);
  return 0;
}

void Cartridge::SetBulletNum(int value) {
  const int stored = std::max(value, 0);
  engine::Prefs::SetInt(prefBulletNum, stored);
  bulletNumChangeStream.Emit(stored);
}

bool Cartridge::IsReloadMode() const { return gameMode && gameMode->mode == GameMode::Mode::reload; }

void Cartridge::OnPlayShoot() {
  Invoke(kTransferBullet, Sniper::breatheDelay, [this] { TransferBullet(); });
}

void Cartridge::TransferBullet() {
  // The mode is checked when the delay ends, not when the shot is fired.
  if (IsReloadMode()) SetBulletNum(BulletNum() - 1);
}

void Cartridge::OnReloadTimerComplete(int reloadNum) {
  if (reloadNum > 0) ReloadBullet(reloadNum);
}

void Cartridge::ReloadBullet(int num) {
  const int count = BulletNum();
  // A count above the capacity, as after SetCapacity lowers it, is kept and not cut down.
  if (count >= capacity) return;
  // In 64 bits: a timer away for long reports counts near INT_MAX.
  const int64_t filled = std::min<int64_t>(int64_t{count} + num, capacity);
  // The narrowing is sound because filled is at most capacity; the lower bound covers a negative
  // num.
  SetBulletNum(static_cast<int>(std::max<int64_t>(filled, 0)));
}

void Cartridge::SetCapacity(int newCapacity) { capacity = newCapacity; }

}  // namespace quorl
