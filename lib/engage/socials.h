// The games service: sign-in at start, achievement progress, leaderboard
// scores, and the service's own screens.
//
//   onStart: logs "Socials Start", activates the service and, when the
//     player is not signed in, starts sign-in.
//   ReportAchievement(name, progress) / ReportLeaderBoard(name, score):
//     signed in only (nothing is queued for later); the name is looked up in
//     the running platform's table (the desktop reads the Android tables),
//     exact, first match; a name not in the table is logged and reports
//     nothing.
//   ReportAchievementGroup(group, value, isDescending): 100 for every
//     achievement of the group whose threshold is met: value >= threshold
//     when descending, threshold >= value otherwise.
//   ShowAchievement(): the screen when signed in, else sign-in.
//   ShowLeaderBoard(name): "all" opens every leaderboard, signed in or not;
//     any other name its board when signed in, else sign-in.
//
// Logged answers (they arrive a frame later, from the service):
//   "[ Social ] Authenticated SUCCESS" / "[ Social ] Authenticated FAIL"
//   "[ Social ] Report achievement SUCCESS" / "... FAIL"
//   "[ Social ] Leaderboard report SUCCESS" / "... FAIL"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/persistence/singleton.h"

namespace engine {
class GamesService;
class Button;
}  // namespace engine

namespace Orvo::Third {

class Socials : public Orvo::Pattern::Singleton<Socials> {
 public:
  struct Achievement {
    std::string name;
    std::string id;
    int value = 0;
    int groupID = 0;
    static void Describe(engine::Fields<Achievement>& f);
  };
  struct LeaderBoard {
    std::string name;
    std::string id;
    static void Describe(engine::Fields<LeaderBoard>& f);
  };

  // Authored.
  std::vector<Achievement> androidAchievement;
  std::vector<LeaderBoard> androidLeaderBoardId;
  std::vector<Achievement> iosAchievement;
  std::vector<LeaderBoard> iosLeaderBoardId;

  void onCreate() override;
  void onStart() override;

  bool IsAuthenticated() const;
  void Authenticate();
  void ReportAchievement(const std::string& name, double progress);
  void ReportAchievementGroup(int groupID, int achievementValue, bool isDescending);
  void ReportLeaderBoard(const std::string& name, int64_t score);
  void ShowAchievement();
  void ShowLeaderBoard(const std::string& name);

  static void Describe(engine::Fields<Socials>& f);

 private:
  const std::vector<Achievement>& Achievements() const;
  const std::vector<LeaderBoard>& LeaderBoards() const;
  void ReportAchievementId(const std::string& id, double progress);

  std::shared_ptr<engine::GamesService> service;
};

// Opens the achievement screen (the engine::Button on its object calls OnClick).
class AchievementButton : public engine::Component {
 public:
  void onCreate() override;
  void OnClick();
  static void Describe(engine::Fields<AchievementButton>&) {}

 private:
  engine::Subscription click;
};

}  // namespace Orvo::Third
