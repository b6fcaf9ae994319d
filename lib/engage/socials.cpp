/*
 * Connects named achievements and leaderboards to the engine's games service. Callers use authored
 * names; the report and show methods look them up in the table of the running platform and pass
 * the matching id on. The service answers through callbacks, which IfAlive guards and which do no
 * more than log the outcome. The service pointer is fetched once in onCreate and may be null, so
 * public methods test it directly or through IsAuthenticated. AchievementButton forwards its
 * clicks to the Socials singleton.
 */
#include "lib/engage/socials.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/services/engage_services.h"
#include "engine/services/sdk_services.h"
#include "engine/ui/button.h"

namespace Orvo::Third {

namespace {
// Answers come a frame later: the component may be gone by then.
template <class F>
engine::GamesService::Done IfAlive(Socials* self, F&& then) {
  // The callback owns both the reference and the action, since it runs after the calling method
  // has returned.
  return [alive = engine::Ref<Socials>(self), then = std::forward<F>(then)](bool success) {
    if (alive) then(success);
  };
}
}  // namespace

void Socials::Achievement::Describe(engine::Fields<Achievement>& f) {
  f("name", &Achievement::name);
  f("id", &Achievement::id);
  f("value", &Achievement::value);
  f("groupID", &Achievement::groupID);
}

void Socials::LeaderBoard::Describe(engine::Fields<LeaderBoard>& f) {
  f("name", &LeaderBoard::name);
  f("id", &LeaderBoard::id);
}

void Socials::Describe(engine::Fields<Socials>& f) {
  f("androidAchievement", &Socials::androidAchievement);
  f("androidLeaderBoardId", &Socials::androidLeaderBoardId);
  f("iosAchievement", &Socials::iosAchievement);
  f("iosLeaderBoardId", &Socials::iosLeaderBoardId);
}

void Socials::onCreate() { service = engine::EngageServices::Of(engine::Engine::Current()).games; }

void Socials::onStart() {
  engine::Log::Info("Socials Start");
  if (!service) return;
  service->Activate();
  if (!service->IsAuthenticated()) Authenticate();
}

// True implies a non-null service. The report methods rely on this and use the pointer without
// another test.
bool Socials::IsAuthenticated() const { return service && service->IsAuthenticated(); }

void Socials::Authenticate() {
  if (!service) return;
  service->Authenticate(IfAlive(this, [](bool success) {
    engine::Log::Info(success ? "[ Social ] Authenticated SUCCESS" : "[ Social ] Authenticated FAIL");
  }));
}

// Returns a reference to the authored table itself, so callers loop over it without a copy.
const std::vector<Socials::Achievement>& Socials::Achievements() const {
  return engine::RunsIPhoneGame(engine::Engine::Current()) ? iosAchievement : androidAchievement;
}

const std::vector<Socials::LeaderBoard>& Socials::LeaderBoards() const {
  return engine::RunsIPhoneGame(engine::Engine::Current()) ? iosLeaderBoardId : androidLeaderBoardId;
}

// Requires a non-null service; both callers check IsAuthenticated first.
void Socials::ReportAchievementId(const std::string& id, double progress) {
  service->ReportProgress(
      id, progress, IfAlive(this, [](bool success) {
        engine::Log::Info(success ? "[ Social ] Report achievement SUCCESS" : "[ Social ] Report achievement FAIL");
      }));
}

void Socials::ReportAchievement(const std::string& name, double progress) {
  if (!IsAuthenticated()) return;
  for (const Achievement& a : Achievements())
    if (a.name == name) {
      ReportAchievementId(a.id, progress);
      // Stops at the first match, so a later entry with the same name is not reported.
      return;
    }
  engine::Log::Warningf("[ Social ] no achievement named \"{}\": nothing reported", name);
}

void Socials::ReportAchievementGroup(int groupID, int achievementValue, bool isDescending) {
  if (!IsAuthenticated()) return;
  for (const Achievement& a : Achievements()) {
    if (a.groupID != groupID) continue;
    // Example with thresholds 10, 20 and 30 and a value of 20: descending reports 10 and 20,
    // otherwise 20 and 30 are reported. Equality counts both ways.
    const bool met = isDescending ? achievementValue >= a.value : a.value >= achievementValue;
    // No early exit, as one value can meet several thresholds. Nothing remembers earlier reports,
    // so a repeated call sends the same achievements again.
    if (met) ReportAchievementId(a.id, 100);
  }
}

void Socials::ReportLeaderBoard(const std::string& name, int64_t score) {
  if (!IsAuthenticated()) return;
  for (const LeaderBoard& board : LeaderBoards())
    if (board.name == name) {
      service->ReportScore(
          board.id, score, IfAlive(this, [](bool success) {
            engine::Log::Info(success ? "[ Social ] Leaderboard report SUCCESS" : "[ Social ] Leaderboard report FAIL");
          }));
      return;
    }
  engine::Log::Warningf("[ Social ] no leaderboard named \"{}\": nothing reported", name);
}

// When not signed in, this call only starts sign-in; the screen does not open by itself
// afterwards, so the player has to ask again.
void Socials::ShowAchievement() {
  if (!service) return;
  if (IsAuthenticated())
    service->ShowAchievementsUI();
  else
    Authenticate();
}

void Socials::ShowLeaderBoard(const std::string& name) {
  if (!service) return;
  // Tested ahead of sign-in and of the table, which reserves the name: a board authored as "all"
  // cannot be opened on its own.
  if (name == "all") {
    service->ShowLeaderboardUI("");
    return;
  }
  if (!IsAuthenticated()) {
    // The requested name is not kept, so a successful sign-in does not lead on to the board.
    Authenticate();
    return;
  }
  for (const LeaderBoard& board : LeaderBoards())
    if (board.name == name) {
      service->ShowLeaderboardUI(board.id);
      return;
    }
  engine::Log::Warningf("[ Social ] no leaderboard named \"{}\" to show", name);
}

void AchievementButton::onCreate() {
  if (auto* button = GetComponent<engine::Button>()) click = button->AddListener([this] { OnClick(); });
}

void AchievementButton::OnClick() {
  // Looked up at each click, so the button holds no pointer to a Socials that may be gone.
  if (Socials* socials = Socials::Instance()) socials->ShowAchievement();
}

}  // namespace Orvo::Third
