// Which rifle is equipped, kept in Prefs under "currentRifle". The
// ownership keys ("ownRifle" + id) and the setter come with the rifle page;
// for now the shooting components only read the equipped rifle.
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
  // The design record of SavedCurrentRifle(); null only when rifleDesign
  // holds no defaultRifle either.
  const Rifle* SavedCurrentRifleRecord() const;
  // 1 <= id <= rifleDesign.Count.
  bool IsValid(RifleID rifleID) const;

  engine::Observable<const Rifle*> savedCurrentRifleChangeStreamAsObservable() const {
    return savedCurrentRifleChangeStream.AsObservable();
  }

  static void Describe(engine::Fields<RifleSaver>& f);

  static inline const std::string prefCurrentRifle = "currentRifle";
  static inline const std::string prefixOwnRifle = "ownRifle";

 private:
  const Rifle* RecordOf(RifleID id) const;

  engine::EventStream<const Rifle*> savedCurrentRifleChangeStream;
  mutable std::optional<int> lastReportedBadRifle;
};

}  // namespace quorl
