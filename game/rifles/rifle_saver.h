// Which rifles the player owns and which one is equipped, in Prefs:
// "currentRifle" holds the equipped rifle's id, "ownRifle" + id (decimal) is
// true for each owned rifle. Ownership is never revoked.
//
// Ids are valid from 1 to rifleDesign.Count. An invalid id is never stored as
// the equipped rifle, and is never owned, whatever its key may hold.
#pragma once

#include <optional>
#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/rifle.h"

namespace quorl {

class RifleSaver : public engine::Component {
 public:
  // Authored: the list of every rifle.
  const RifleDesign* rifleDesign = nullptr;

  // The stored "currentRifle" (default defaultRifle). A stored id that has no
  // record in rifleDesign reads as defaultRifle, with one log line per bad
  // value, so nothing downstream looks up a rifle that is not there.
  RifleID SavedCurrentRifle() const;
  // Only for a valid id with a record: writes "currentRifle" and emits the
  // record on savedCurrentRifleChangeStream, also when the id is already
  // the stored one. Anything else writes and emits nothing (logged).
  void SetSavedCurrentRifle(RifleID value);
  // The design record of SavedCurrentRifle(); null only when rifleDesign
  // holds no defaultRifle either.
  const Rifle* SavedCurrentRifleRecord() const;
  // The record of a valid id, or null.
  const Rifle* RecordOf(RifleID id) const;
  // 1 <= id <= rifleDesign.Count.
  bool IsValid(RifleID rifleID) const;
  // False for an invalid id; otherwise "ownRifle" + id, default false.
  bool IsOwn(RifleID rifleID) const;
  // Writes true under "ownRifle" + id; an invalid id is logged and skipped.
  void SetOwn(RifleID rifleID);

  // Each newly saved equipped rifle's record (never null).
  engine::Observable<const Rifle*> savedCurrentRifleChangeStreamAsObservable() const {
    return savedCurrentRifleChangeStream.AsObservable();
  }

  static void Describe(engine::Fields<RifleSaver>& f);

  static inline const std::string prefCurrentRifle = "currentRifle";
  static inline const std::string prefixOwnRifle = "ownRifle";
  static std::string OwnKey(RifleID rifleID);

 private:
  engine::EventStream<const Rifle*> savedCurrentRifleChangeStream;
  mutable std::optional<int> lastReportedBadRifle;
};

}  // namespace quorl
