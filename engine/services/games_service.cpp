/*
 * Implements the games service twice: LocalGamesService applies calls to a state kept in a file,
 * and ScriptedGamesService records calls and gives preset answers. In the local one, sign-in and
 * reports first decide whether they succeed, then change state_, save it and finally answer, so
 * the new state is in place before the callback runs. Both send their answers through the free
 * function Post, which defers them to the engine's queue. The local screens are handed the same
 * state_ to draw.
 */
#include "engine/services/games_service.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/services/events_log.h"

namespace engine {

namespace {
constexpr const char* kTag = "[ GamesService ]";

void Post(Engine& engine, GamesService::Done done, bool success) {
  // An empty callback is dropped here, since calling an empty std::function throws; callers may
  // therefore pass none.
  if (done) engine.Post([done = std::move(done), success] { done(success); });
}
}  // namespace

void AchievementState::Describe(Fields<AchievementState>& f) {
  f("id", &AchievementState::id);
  f("progress", &AchievementState::progress);
}

void ScoreState::Describe(Fields<ScoreState>& f) {
  f("id", &ScoreState::id);
  f("best", &ScoreState::best);
  f("last", &ScoreState::last);
}

void GamesServiceState::Describe(Fields<GamesServiceState>& f) {
  f("signedIn", &GamesServiceState::signedIn);
  f("achievements", &GamesServiceState::achievements);
  f("scores", &GamesServiceState::scores);
}

LocalGamesService::LocalGamesService(Engine& engine, const std::string& dataDir, GamesServiceSettings settings)
    : engine_(engine), settings_(settings), file_(dataDir, kFileName, kTag) {
  // The signed-in flag is read back with the rest, so a player who signed in during an earlier run
  // starts signed in.
  file_.Read(state_);
}

void LocalGamesService::Answer(Done done, bool success) { Post(engine_, std::move(done), success); }

void LocalGamesService::Authenticate(Done done) {
  const bool success = settings_.signInSucceeds;
  // The file is rewritten only on the step from signed out to signed in; repeated calls just
  // answer.
  if (success && !state_.signedIn) {
    state_.signedIn = true;
    Save();
  }
  Answer(std::move(done), success);
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress, Done done) {
  // A report needs a signed-in player, a setting that lets reports succeed and a non-empty id.
  // Otherwise the state and file stay untouched and the callback gets false.
  const bool success = state_.signedIn && settings_.reportsSucceed && !achievementId.empty();
  if (success) {
    auto it = std::find_if(state_.achievements.begin(), state_.achievements.end(),
                           [&](const AchievementState& a) { return a.id == achievementId; });
    if (it == state_.achievements.end()) it = state_.achievements.insert(it, AchievementState{achievementId, 0});
    // With 40 stored, a report of 30 leaves 40 and one of 150 gives 100. A NaN also leaves the
    // stored value, because std::max returns its first argument when the comparison is false.
    it->progress = std::clamp(std::max(it->progress, progress), 0.0, 100.0);
    Save();
  }
  Answer(std::move(done), success);
}

void LocalGamesService::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
  const bool success = state_.signedIn && settings_.reportsSucceed && !leaderboardId.empty();
  if (success) {
    auto it = std::find_if(state_.scores.begin(), state_.scores.end(),
                           [&](const ScoreState& s) { return s.id == leaderboardId; });
    // A new entry starts with the score itself as its best, not 0, so a first score of -5 is kept
    // as the best.
    if (it == state_.scores.end()) it = state_.scores.insert(it, ScoreState{leaderboardId, score, score});
    it->best = std::max(it->best, score);
    it->last = score;
    Save();
  }
  Answer(std::move(done), success);
}

void LocalGamesService::ShowAchievementsUI() {
  shownScreens_.push_back("achievements");
  Log::Infof("{} the achievements screen", kTag);
  if (presenter_) presenter_->PresentAchievements(state_);
}

void LocalGamesService::ShowLeaderboardUI(const std::string& leaderboardId) {
  shownScreens_.push_back(leaderboardId.empty() ? "leaderboards" : "leaderboard:" + leaderboardId);
  Log::Infof("{} the leaderboard screen {}", kTag, leaderboardId.empty() ? "(all)" : leaderboardId);
  if (presenter_) presenter_->PresentLeaderboards(state_, leaderboardId);
}

// Writes the state as JSON by hand. The member names must match those in the Describe functions
// above, through which the constructor reads the file back. Ids go through JsonQuote, so quotes or
// backslashes in them cannot break the document.
std::string LocalGamesService::Encode() const {
  std::string achievements, scores;
  for (const AchievementState& a : state_.achievements)
    achievements += fmt::format("{}\n  {{\"id\": {}, \"progress\": {}}}", achievements.empty() ? "" : ",",
                                JsonQuote(a.id), a.progress);
  for (const ScoreState& s : state_.scores)
    scores += fmt::format("{}\n  {{\"id\": {}, \"best\": {}, \"last\": {}}}", scores.empty() ? "" : ",",
                          JsonQuote(s.id), s.best, s.last);
  return fmt::format("{{\"signedIn\": {},\n \"achievements\": [{}],\n \"scores\": [{}]}}", state_.signedIn,
                     achievements, scores);
}

void LocalGamesService::Save() { file_.Write(Encode()); }

void ScriptedGamesService::Authenticate(Done done) {
  ++authenticateCalls;
  // A refused sign-in leaves signedIn_ as it was, so a test that called SetSignedIn(true) stays
  // signed in.
  if (signInAnswer) signedIn_ = true;
  Post(engine_, std::move(done), signInAnswer);
}

void ScriptedGamesService::ReportProgress(const std::string& achievementId, double progress, Done done) {
  achievementReports.push_back({achievementId, progress});
  Post(engine_, std::move(done), reportAnswer);
}

void ScriptedGamesService::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
  // Scores share the Report type with progress, so they are held as double, which is exact for
  // whole numbers up to 2^53.
  scoreReports.push_back({leaderboardId, static_cast<double>(score)});
  Post(engine_, std::move(done), reportAnswer);
}

}  // namespace engine
