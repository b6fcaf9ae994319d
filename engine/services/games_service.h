// The games service: sign-in, achievement progress, leaderboard scores, and
// the service's own achievement and leaderboard screens.
//
// Answers never come inside the call: they are posted to the main thread
// (Engine::Post) and arrive at the next frame, as a phone's service answers
// from its own thread. The caller keeps its callback safe to run late.
//
// LocalGamesService keeps the player's state in games_service.json in the
// data folder, rewritten after every change:
//
//   {"signedIn": true,
//    "achievements": [{"id": "ACH_SPRING", "progress": 100}],
//    "scores": [{"id": "LB_STAGE", "best": 31, "last": 31}]}
//
// Progress never goes down and a best score only up, as on the real
// services. A broken file is moved aside and the player starts signed out
// with nothing unlocked. Sign-in and reports succeed unless the stand-ins'
// settings say otherwise. The screens are recorded in shownScreens() and
// shown by the presenter when one is set (the overlay, in every build).
//
// ScriptedGamesService answers as a test scripts it and records every call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/services/state_file.h"

namespace engine {

class Engine;

struct AchievementState {
  std::string id;
  double progress = 0;
  static void Describe(Fields<AchievementState>& f);
};

struct ScoreState {
  std::string id;
  int64_t best = 0;
  int64_t last = 0;
  static void Describe(Fields<ScoreState>& f);
};

struct GamesServiceState {
  bool signedIn = false;
  std::vector<AchievementState> achievements;
  std::vector<ScoreState> scores;
  static void Describe(Fields<GamesServiceState>& f);
};

class GamesService {
 public:
  using Done = std::function<void(bool success)>;

  virtual ~GamesService() = default;
  virtual void Activate() = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void Authenticate(Done done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress, Done done) = 0;
  virtual void ReportScore(const std::string& leaderboardId, int64_t score, Done done) = 0;
  virtual void ShowAchievementsUI() = 0;
  // "" shows every leaderboard.
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;

  // "achievements", "leaderboards" or "leaderboard:<id>", in order.
  const std::vector<std::string>& shownScreens() const { return shownScreens_; }

 protected:
  std::vector<std::string> shownScreens_;
};

// What draws the service's screens (the overlay).
class GamesScreenPresenter {
 public:
  virtual ~GamesScreenPresenter() = default;
  virtual void PresentAchievements(const GamesServiceState& state) = 0;
  virtual void PresentLeaderboards(const GamesServiceState& state, const std::string& leaderboardId) = 0;
};

struct GamesServiceSettings {
  bool signInSucceeds = true;
  bool reportsSucceed = true;
};

class LocalGamesService final : public GamesService {
 public:
  static constexpr const char* kFileName = "games_service.json";

  LocalGamesService(Engine& engine, const std::string& dataDir, GamesServiceSettings settings = {});

  void Activate() override { activated_ = true; }
  bool IsAuthenticated() const override { return state_.signedIn; }
  void Authenticate(Done done) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;

  void SetPresenter(GamesScreenPresenter* presenter) { presenter_ = presenter; }
  const GamesServiceState& state() const { return state_; }
  bool activated() const { return activated_; }
  std::string Encode() const;
  const std::string& path() const { return file_.path(); }

 private:
  void Answer(Done done, bool success);
  void Save();

  Engine& engine_;
  GamesServiceSettings settings_;
  StateFile file_;
  GamesServiceState state_;
  GamesScreenPresenter* presenter_ = nullptr;
  bool activated_ = false;
};

class ScriptedGamesService final : public GamesService {
 public:
  struct Report {
    std::string id;
    double value = 0;
    bool operator==(const Report&) const = default;
  };

  explicit ScriptedGamesService(Engine& engine) : engine_(engine) {}

  bool signInAnswer = true;
  bool reportAnswer = true;
  int authenticateCalls = 0;
  bool activated = false;
  std::vector<Report> achievementReports;
  std::vector<Report> scoreReports;

  void Activate() override { activated = true; }
  bool IsAuthenticated() const override { return signedIn_; }
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  void Authenticate(Done done) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override;
  void ShowAchievementsUI() override { shownScreens_.push_back("achievements"); }
  void ShowLeaderboardUI(const std::string& id) override {
    shownScreens_.push_back(id.empty() ? "leaderboards" : "leaderboard:" + id);
  }

 private:
  Engine& engine_;
  bool signedIn_ = false;
};

}  // namespace engine
