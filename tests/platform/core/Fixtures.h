/*
 * Lets a test check which lifecycle hooks ran and in what order. addRecorder puts the journal and
 * tag into static slots, the new Recorder copies them in its member initialisers, and its hooks
 * then append lines such as "a:create". The three update hooks only raise counters. The journal
 * isn't owned and must outlive the recorder, whose teardown still writes to it.
 */
#pragma once
// Small behaviours that write what happens to them into a shared journal.

#include "platform/core/World.h"

#include <functional>
#include <string>
#include <vector>

namespace fixtures {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  bool has(const std::string& s) const {
    for (auto& l : lines)
      if (l == s) return true;
    return false;
  }
  int count(const std::string& s) const {
    int n = 0;
    for (auto& l : lines) n += l == s ? 1 : 0;
    return n;
  }
  void clear() { lines.clear(); }
};

class Recorder : public platform::Behaviour {
 public:
  // Set before creating a recorder: hooks may run inside addComponent.
  static inline Journal* nextJournal = nullptr;
  static inline std::string nextTag;

  // Null for a recorder added without addRecorder; note then writes nothing.
  Journal* journal = nextJournal;
  std::string tag = nextTag;
  // On an active object onCreate may run before addComponent returns, too early for this to be
  // set. Add the recorder to an inactive object first.
  std::function<void(Recorder&)> whenCreated;
  std::function<void(Recorder&)> whenStarted;
  std::function<void(Recorder&)> whenUpdated;
  int updates = 0;
  int fixedUpdates = 0;
  int lateUpdates = 0;

  void onCreate() override { note("create"); if (whenCreated) whenCreated(*this); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); if (whenStarted) whenStarted(*this); }
  void onUpdate() override { ++updates; if (whenUpdated) whenUpdated(*this); }
  void onFixedUpdate() override { ++fixedUpdates; }
  void onLateUpdate() override { ++lateUpdates; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onSceneLoaded() override { note("sceneLoaded"); }

 private:
  void note(const char* what) {
    if (journal) journal->add(tag + ":" + what);
  }
};

inline Recorder* addRecorder(platform::GameObject* o, Journal& j, std::string tag) {
  Recorder::nextJournal = &j;
  Recorder::nextTag = std::move(tag);
  auto* r = o->addComponent<Recorder>();
  // Cleared so that a later recorder can't pick up a journal that has since gone.
  Recorder::nextJournal = nullptr;
  Recorder::nextTag.clear();
  return r;
}

}  // namespace fixtures
