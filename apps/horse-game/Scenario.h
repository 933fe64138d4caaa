#pragma once
// Scenario playtests: one step a line, '#' starts a comment. The steps are the forms of
// the one table in Scenario.cpp; `horse-game scenario --steps` prints it (scenarioUsage).
// Every step is checked when the file is read: its form, its numbers, operators,
// regular expressions, service settings, key names, marks, and (given the registry)
// its type, field and operation names. A file with a bad step does not run.
//
// Words are separated by spaces; "double quotes" keep spaces in one word. Inside quotes
// \" is a quote and \\ a backslash; any other backslash stays as written, so a regular
// expression reads the same quoted or not: `expect text Canvas/HUD/Meter ~ "/^\d+ M$/"`.
//
// PATH is a scene path ("Canvas/Story/OK") or a field holding an object
// ("gameManager.Dialogs[1]"). TYPE is the type's live class-wide instance where it has
// one, otherwise the single component of that type on an active object; PATH:TYPE names
// the one on that object.
//
// A game that quits (Exit, then Yes) ends the run: the steps after it fail unrun, but
// for expectations, which still read the state it ended in.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class Registry;
}

namespace app {

class Session;

struct ScenarioStep {
  int line = 0;
  std::vector<std::string> words;  // quoted words keep their spaces, without the quotes
  std::string text;                // the line as written
  int form = -1;                   // the entry of the step table it is
};

// The longest a `wait` may run, in game seconds, and a `frames` count: past these a
// step that could run for hours is refused when the file is read.
inline constexpr double kScenarioMaxSeconds = 1800.0;
inline constexpr long long kScenarioMaxFrames = 108000;

struct ScenarioFile {
  std::string name;
  std::vector<ScenarioStep> steps;
};

// False with one line per bad step ("file:line: reason") when the text cannot be read
// or any step is malformed. Without a registry, type names are checked when run.
bool parseScenario(const std::string& name, const std::string& text, ScenarioFile& out, std::string& error);
bool parseScenario(const std::string& name, const std::string& text, const platform::Registry* registry,
                   ScenarioFile& out, std::string& error);

// Every step form with its arguments and what it does, one a line.
std::string scenarioUsage();

struct ScenarioResult {
  int failures = 0;
  int steps = 0;
};

// Runs every step; each failed expectation is printed with its file and line and the
// last timeline entries before it.
ScenarioResult runScenario(Session& session, const ScenarioFile& file, std::ostream& out);

}  // namespace app
