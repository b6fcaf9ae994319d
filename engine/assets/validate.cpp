/*
 * Checks a folder of assets by loading it through the engine's own loaders and building each
 * template and scene without finishing it. RunValidate guards the run and turns it into an exit
 * code, while Checker goes through the files by kind: sprites, sounds, design records, data,
 * templates, then scenes. Each step announces its file, collects problems in one shared error list
 * and flushes the new ones, so errors print under the file that caused them. A summary closes the
 * run.
 */
#include "engine/assets/validate.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/wav.h"
#include "engine/engine.h"
#include "engine/regular_file.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
// The size test must come first: with a shorter s the unsigned subtraction would wrap and substr
// would throw.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Count(size_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

// Holds the state of one run. Members are initialised in declaration order, so engine_ has to stay
// above assets_, which is installed from it.
class Checker {
 public:
  Checker(const std::string& dir, const ComponentRegistry& registry, std::ostream& out)
      : registry_(registry),
        out_(out),
        dir_(dir),
        engine_(EngineConfig{}),
        assets_(Assets::Install(engine_, dir, registry)) {
    assets_.RequireKnownSounds();
  }

  int Run() {
    const std::vector<std::string> files = assets_.ListDocuments();
    const std::vector<std::string> sounds = ListSoundFiles();
    total_ = files.size() + sounds.size();
    // A registered data file absent from the listing still gets its own progress line below, so it
    // counts here too. With 10 documents, 2 sounds and 1 such file the total is 13, and the last
    // line reads [13/13].
    for (const auto& entry : registry_.dataFiles())
      if (std::find(files.begin(), files.end(), entry.path) == files.end()) ++total_;
    std::vector<std::string> sprites, designs, templates, scenes, data;
    for (const std::string& f : files) {
      if (StartsWith(f, "sprites/")) {
        sprites.push_back(f);
      } else if (StartsWith(f, "design/")) {
        designs.push_back(f);
      } else if (StartsWith(f, "templates/")) {
        templates.push_back(f);
      } else if (StartsWith(f, "scenes/")) {
        scenes.push_back(f);
      } else {
        data.push_back(f);
      }
    }

    // Sprites, sounds or data alone don't count as a set of assets; the run then fails before any
    // progress line or summary.
    if (scenes.empty() && designs.empty()) {
      out_ << fmt::format("error: no assets found in {}\n", dir_);
      return 1;
    }

    // Sprites and sounds first, as everything else refers to them.
    for (const std::string& f : sprites) Progress(f, "sprite library");
    // One call loads the sprite libraries together, so their errors appear after the last sprite
    // line rather than under each file.
    assets_.LoadSprites(sink_);
    Flush();
    for (const std::string& f : sounds) {
      Progress(f, "sound");
      CheckSound(f);
      Flush();
    }

    for (const std::string& f : designs) {
      Progress(f, "design records");
      // Drops the five characters of ".json": "design/guns.json" is passed as "design/guns".
      assets_.LoadDesignFile(std::string_view(f).substr(0, f.size() - 5), sink_);
      Flush();
    }

    // Walks the registry, not the listing, so a registered file that wasn't listed is still tried.
    // The object only serves as a target for the read and is discarded.
    for (const auto& entry : registry_.dataFiles()) {
      Progress(entry.path, entry.name);
      auto object = entry.create();
      assets_.ReadDataInto(entry.path, *entry.fields, object.get(), entry.name, sink_);
      Flush();
    }
    for (const std::string& f : data) {
      bool registered = false;
      for (const auto& entry : registry_.dataFiles()) registered = registered || entry.path == f;
      // Already read into its registered type above; a second pass would also push the progress
      // index past the total.
      if (registered) continue;
      Progress(f, "data");
      assets_.Load(f, sink_);
      Flush();
    }

    for (const std::string& f : templates) {
      Progress(f, "template");
      // Cuts the 10 characters of "templates/" and the 5 of ".json": "templates/enemy.json" has
      // 20, which leaves the 5 of "enemy".
      const std::string name = f.substr(10, f.size() - 15);
      // A new scene for each template keeps objects of one from reaching the next.
      Scene scene(&engine_, "validate");
      SceneLoadReport report;
      BuildTemplate(scene, assets_, registry_, name, nullptr, /*finish=*/false, /*resolveAbsolute=*/false, report);
      for (AssetError& e : report.errors) sink_.Add(std::move(e));
      ++templateCount_;
      Flush();
    }

    for (const std::string& f : scenes) {
      Progress(f, EndsWith(f, ".scene.json") ? "scene" : "scene (named without .scene.json)");
      // A null document skips the build and the scene checks, yet the file still counts as a scene
      // in the summary.
      auto doc = assets_.Load(f, sink_, /*cache=*/false);
      if (doc) {
        Scene scene(&engine_, "validate");
        SceneLoadReport report;
        BuildScene(scene, assets_, registry_, *doc, /*finish=*/false, report);
        for (AssetError& e : report.errors) sink_.Add(std::move(e));
        std::vector<std::string> problems;
        // The registered checks run on the built scene and return plain text, so the file name is
        // attached here.
        for (const auto& check : registry_.sceneChecks()) check(scene, problems);
        for (std::string& p : problems) sink_.Add({f, "", std::move(p)});
        objects_ += report.objects;
        components_ += report.components;
        references_ += report.references;
      }
      ++sceneCount_;
      Flush();
    }

    Summary();
    return errors_.empty() ? 0 : 1;
  }

 private:
  void Progress(std::string_view file, std::string_view what) {
    ++index_;
    out_ << fmt::format("[{}/{}] {} ({})\n", index_, total_, file, what);
  }

  // What the audio layer would open: every file of sounds/ that looks like a
  // clip, so that a clip in another format is named too.
  std::vector<std::string> ListSoundFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::path(dir_) / "sounds";
    // The error_code overloads don't throw: a missing sounds folder sets ec and gives an empty
    // list.
    for (auto it = std::filesystem::directory_iterator(base, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".flac")
        out.push_back("sounds/" + it->path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the output the same between runs.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Decodes the clip as the game will, so that a broken file fails here
  // rather than playing silence.
  void CheckSound(const std::string& file) {
    if (!EndsWith(file, ".wav")) {
      sink_.Add({file, "", "expected a WAV clip (the game plays sounds/<name>.wav only), found another format"});
      return;
    }
    std::vector<uint8_t> bytes;
    WavData wav;
    std::string problem;
    if (!ReadRegularFile((std::filesystem::path(dir_) / file).string(), bytes, problem)) {
      sink_.Add({file, "", fmt::format("expected a WAV clip, found a file that cannot be read ({})", problem)});
    } else if (!ParseWav(bytes, wav, problem)) {
      sink_.Add({file, "", fmt::format("expected an integer PCM WAV clip, found {}", problem)});
    } else if (wav.samples.empty()) {
      sink_.Add({file, "", "expected a WAV clip with sound, found no samples"});
    } else {
      ++soundCount_;
    }
  }

  // printed_ is the index of the first error not yet shown, which works because errors_ only
  // grows. With 3 printed and 2 added, it writes entries 3 and 4.
  void Flush() {
    for (; printed_ < errors_.size(); ++printed_) out_ << "  error: " << errors_[printed_].ToString() << "\n";
  }

  void Summary() {
    std::map<std::string, size_t> records;
    // Sums records by type over the files that loaded: two Gun files with 4 and 3 records give "7
    // Gun". The map keeps the types in name order.
    for (const auto& [path, file] : assets_.designFiles())
      if (file->loaded) records[file->type] += file->records.size();
    std::string designs;
    for (const auto& [type, count] : records)
      designs += fmt::format("{}{} {}", designs.empty() ? "" : ", ", count, type);
    const size_t stages = records.count("Stage") ? records["Stage"] : 0;
    out_ << "Summary: " << Count(total_, "file") << ", " << Count(sceneCount_, "scene") << ", "
         << Count(templateCount_, "template") << ", " << Count(objects_, "object") << ", "
         << Count(components_, "component") << ", " << Count(references_, "reference") << ", " << Count(stages, "stage")
         << ", " << Count(assets_.spriteCount(), "sprite") << ", " << Count(soundCount_, "sound")
         << ", design records: " << (designs.empty() ? std::string("none") : designs) << "\n";
    out_ << (errors_.empty() ? std::string("No errors.") : Count(errors_.size(), "error") + ".") << "\n";
  }

  const ComponentRegistry& registry_;
  std::ostream& out_;
  std::string dir_;
  Engine engine_;
  Assets& assets_;
  std::vector<AssetError> errors_;
  ErrorSink sink_{&errors_};
  size_t printed_ = 0;
  size_t index_ = 0;
  size_t total_ = 0;
  size_t sceneCount_ = 0;
  size_t templateCount_ = 0;
  size_t objects_ = 0;
  size_t components_ = 0;
  size_t references_ = 0;
  size_t soundCount_ = 0;
};

}  // namespace

// Returns 0 only when the run ends without errors. A path that isn't a folder, or an exception
// during set-up or checking, is reported to out and gives 1.
int RunValidate(const std::string& assetsDir, const ComponentRegistry& registry, std::ostream& out) {
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsDir, ec)) {
    out << fmt::format("error: {} is not a folder of assets\n", assetsDir);
    return 1;
  }
  out << fmt::format("Checking the assets in {}\n", assetsDir);
  try {
    Checker checker(assetsDir, registry, out);
    return checker.Run();
  } catch (const std::exception& e) {
    out << fmt::format("error: the check stopped: {}\n", e.what());
    return 1;
  }
}

}  // namespace engine
